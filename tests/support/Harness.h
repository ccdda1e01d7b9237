#pragma once
// The headless harness: an engine without a window, scenes from a test asset folder, frames
// stepped with a given frame time, and the log captured.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace morvella::testing {

/// Captures every log line while it lives.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string module;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return _lines; }
    /// Whether any line contains `text`.
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int CountAtLeast(engine::LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    int _sink = 0;
    std::vector<Line> _lines;
};

struct HarnessOptions {
    std::string assetFolder = MORVELLA_TEST_ASSETS;
    double frameSeconds = 1.0 / 60.0;
    /// The off-screen picture's size, once something draws.
    int screenWidth = 540;
    int screenHeight = 960;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    engine::Engine& engine() { return *_engine; }
    LogCapture& log() { return _log; }

    /// Runs `frames` frames of the harness's frame time (or `seconds` each).
    void Step(int frames = 1);
    void Step(int frames, double seconds);
    /// Steps until `done()` holds or `maxFrames` ran; answers whether it held.
    template <class F>
    bool StepUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    engine::Scene Load(std::string_view scene, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);

private:
    HarnessOptions _options;
    LogCapture _log;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace morvella::testing
