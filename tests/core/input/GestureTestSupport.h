#pragma once
// Shared by the gesture tests: a 540 x 960 screen seen by a camera 100 pixels to the world
// unit (screen 270,480 is the world origin), a journal of published events, and frame
// scripts: per frame, the input to queue and the events that frame must publish.

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/input/MultiTouchInput.h"
#include "core/input/SwipeEventData.h"
#include "core/input/SwipeEventData_v2.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella::inputtest {

using engine::TouchPhase;
using engine::Vector2;

/// A number rounded to thousandths.
inline std::string F(float f) {
    float x = std::round(f * 1000.0f) / 1000.0f;
    return fmt::format("{:g}", x == 0 ? 0.0f : x);
}
/// "x,y" rounded to thousandths.
inline std::string P(Vector2 v) {
    return F(v.x) + "," + F(v.y);
}
inline std::string P(const SwipeEventData& d) {
    return "S" + P(d.Start) + " C" + P(d.Current) + " P" + P(d.Prev);
}
inline std::string P(const SwipeEventData_v2& d) {
    return "S" + P(d.startPosition) + " P" + P(d.prevPosition) + " C" + P(d.currentPosition);
}

/// Events in publishing order; Take() hands out one frame's as "a; b; c".
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    std::string Take() {
        std::string out;
        for (const std::string& l : lines) out += (out.empty() ? "" : "; ") + l;
        lines.clear();
        return out;
    }
};

struct Frame {
    std::function<void()> input;
    std::string expected;
};

class GestureTest : public ::testing::Test {
protected:
    GestureTest() {
        Common::Inputs::MultiTouchInput::OffBusyFlags();
        engine::SceneObject* eye = engine::SceneObject::Create("Camera");
        eye->transform().set_position({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->set_orthographicSize(4.8f);
    }
    ~GestureTest() override { Common::Inputs::MultiTouchInput::OffBusyFlags(); }

    /// Runs one frame per row and checks what each published.
    void Play(const std::vector<Frame>& frames, const std::string& name = "") {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].input) frames[i].input();
            harness.Step();
            EXPECT_EQ(journal.Take(), frames[i].expected) << name << " frame " << i + 1;
        }
    }

    std::function<void()> Touch(std::int64_t finger, TouchPhase phase, Vector2 at) {
        return [=] { engine::InputInjector::Touch(finger, phase, at); };
    }
    std::function<void()> Mouse(bool down, Vector2 at) {
        return [=] { engine::InputInjector::MouseButton(0, down, at); };
    }
    std::function<void()> MouseTo(Vector2 at) {
        return [=] { engine::InputInjector::MouseMove(at); };
    }

    morvella::testing::Harness harness;
    engine::Camera* camera = nullptr;
    Journal journal;
};

}  // namespace morvella::inputtest
