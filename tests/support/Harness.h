#pragma once
// The headless harness: an engine without a window, scenes from a test asset folder, frames
// stepped with a given frame time, the log captured, input injected frame by frame and the
// picture captured. An error-level log line fails the running test unless the test said it
// expects it (ExpectErrors). Every test starts from the process-start state of the stores
// registered with engine::ProcessState, harness or not.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace engine {
class Texture2D;
}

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
    /// A fresh data folder under the temp folder for this harness, removed afterwards (the
    /// save file and analytics land there); off leaves the data folder as it is.
    bool privateDataFolder = false;
    /// The engine seeds the global random generator with it.
    std::uint32_t randomSeed = engine::Random::kDefaultSeed;
    /// The screen's picture every this many frames; 0 only when read back (Capture, PixelAt),
    /// which is how a test that reads no picture runs fastest.
    int drawEvery = 1;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    engine::Engine& engine() { return *_engine; }
    LogCapture& log() { return _log; }
    /// Error-level lines containing `text`, logged at any time while the harness lives, are
    /// expected: they do not fail the test.
    void ExpectErrors(std::string text) { _expectedErrors.push_back(std::move(text)); }
    /// The private data folder (empty without one).
    const std::filesystem::path& dataFolder() const { return _dataFolder; }

    /// Addresses handed to the system's opener while the harness lives; none is really opened.
    const std::vector<std::string>& openedAddresses() const { return _openedAddresses; }
    /// Calls of Application::Quit; each also stops the frame loop, as in the game.
    int quitCount() const { return _quitCount; }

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

    /// Input for the next frame: queued now, handled when that frame begins (see InputInjector).
    void Touch(std::int64_t finger, engine::TouchPhase phase, engine::Vector2 screenPoint);
    void MouseButton(int button, bool down, engine::Vector2 screenPoint);
    void MouseMove(engine::Vector2 screenPoint);
    void Key(engine::KeyCode key, bool down);
    /// A finger down in the next frame and up in the one after; runs both frames.
    void Tap(engine::Vector2 screenPoint, std::int64_t finger = 0);

    /// The screen as the last frame drew it; nullptr while nothing has drawn.
    std::shared_ptr<engine::Texture2D> Capture();
    /// One pixel of the last frame, from the top-left of the picture.
    engine::Color32 PixelAt(int x, int y);
    bool SavePicture(const std::filesystem::path& file);

private:
    HarnessOptions _options;
    void CheckErrors();

    LogCapture _log;
    std::vector<std::string> _expectedErrors;
    std::filesystem::path _dataFolder;
    std::vector<std::string> _openedAddresses;
    int _quitCount = 0;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace morvella::testing
