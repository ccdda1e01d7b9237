#pragma once
// Shared by the input tests: a 100 x 200 screen and a one-line account of a frame's touches.

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <string>

#include "engine/input/Input.h"
#include "support/Harness.h"

namespace engine::testing {

inline const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "still";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "?";
}

/// "0 began 10,20 d0,0 | 1 moved ..." for this frame's touches, in touch order.
inline std::string DescribeTouches() {
    std::string out;
    for (const Touch& t : Input::touches()) {
        if (!out.empty()) out += " | ";
        out += fmt::format("{} {} {:g},{:g} d{:g},{:g}", t.fingerId, PhaseName(t.phase), t.position.x,
                           t.position.y, t.deltaPosition.x, t.deltaPosition.y);
    }
    return out;
}

class InputTest : public ::testing::Test {
protected:
    InputTest() : harness(Options()) {}
    static morvella::testing::HarnessOptions Options() {
        morvella::testing::HarnessOptions options;
        options.screenWidth = 100;
        options.screenHeight = 200;
        return options;
    }
    morvella::testing::Harness harness;
};

}  // namespace engine::testing
