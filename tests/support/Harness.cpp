/*
 * Runs the engine inside a test without a window and turns unexpected error lines into test
 * failures. A listener resets the process state before each test; the harness then sets up the
 * screen, data folder and handlers, and creates the engine last. Tests queue input and step
 * frames, and the log capture collects lines throughout. Destruction runs in a fixed order: the
 * engine goes first, then the log is judged, then the handlers and the data folder are undone.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Files.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"

namespace morvella::testing {
namespace {

// Each test begins as a fresh process would, whatever ran before it in this one.
class ProcessStateReset : public ::testing::EmptyTestEventListener {
    // Runs before the test's fixture is constructed, so a harness held as a fixture member already
    // starts from the reset state.
    void OnTestStart(const ::testing::TestInfo&) override { engine::ProcessState::ResetAll(); }
};

// Initialising this constant registers the listener before main runs the tests. The listener list
// takes ownership of the object, so nothing here deletes it.
const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return true;
}();

}  // namespace

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, which is why the class cannot be copied and the
    // destructor must remove the sink.
    _sink = engine::Log::AddSink(
        [this](engine::LogLevel level, std::string_view module, std::string_view message) {
            // The module and message arrive as views, so they are copied into strings to outlast
            // the call.
            _lines.push_back({level, std::string(module), std::string(message)});
        });
}

LogCapture::~LogCapture() {
    engine::Log::RemoveSink(_sink);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line that contains the text twice counts once.
int LogCapture::Count(std::string_view text) const {
    int count = 0;
    for (const Line& line : _lines)
        if (line.message.find(text) != std::string::npos) ++count;
    return count;
}

int LogCapture::CountAtLeast(engine::LogLevel level) const {
    int count = 0;
    for (const Line& line : _lines)
        if (line.level >= level) ++count;
    return count;
}

// The log member is constructed before this body runs, so errors logged during the set-up are
// judged as well.
Harness::Harness(HarnessOptions options) : _options(std::move(options)) {
    // No window and no sound card: off-screen pictures, loopback audio.
    engine::Application::set_isHeadless(true);
    engine::DisplayOptions display;
    display.width = _options.screenWidth;
    display.height = _options.screenHeight;
    display.windowed = false;
    display.drawEvery = _options.drawEvery;
    engine::Screen::Configure(display);
    if (_options.privateDataFolder) {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvella-harness-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place. If it fails, the data
        // folder stays as it was and _dataFolder stays empty, so the destructor removes nothing.
        if (mkdtemp(pattern.data())) {
            _dataFolder = pattern;
            engine::Files::SetDataFolder(_dataFolder);
        }
    }
    // Reports success without opening anything, so the calling code carries on as if the address
    // had opened.
    engine::Browser::SetOpenerForTesting([this](const std::string& url) {
        _openedAddresses.push_back(url);
        return true;
    });
    engine::Application::SetQuitHandlerForTesting([this] {
        ++_quitCount;
        // The pointer is null while the engine is being constructed or destroyed; a quit requested
        // then is only counted.
        if (_engine) _engine->RequestQuit();
    });
    engine::EngineOptions engineOptions;
    engineOptions.assetFolder = _options.assetFolder;
    engineOptions.randomSeed = _options.randomSeed;
    _engine = std::make_unique<engine::Engine>(engineOptions);
}

Harness::~Harness() {
    // The engine goes first so that errors logged while it shuts down still reach CheckErrors, and
    // so that the handlers and the data folder exist until it is gone.
    _engine.reset();
    CheckErrors();
    // Both handlers capture this harness and must not remain installed after it.
    engine::Application::SetQuitHandlerForTesting(nullptr);
    engine::Browser::SetOpenerForTesting(nullptr);
    if (!_dataFolder.empty()) {
        engine::Files::SetDataFolder({});
        std::error_code ignored;
        std::filesystem::remove_all(_dataFolder, ignored);
    }
}

// Expectations are applied only here, at the end, so one added after its error was logged still
// counts. Lines removed by clearing the log are not judged.
void Harness::CheckErrors() {
    for (const LogCapture::Line& line : _log.lines()) {
        if (line.level < engine::LogLevel::Error) continue;
        bool expected = false;
        for (const std::string& text : _expectedErrors)
            if (line.message.find(text) != std::string::npos) expected = true;
        // The failure is non-fatal, so the loop goes on and reports each unexpected line.
        if (!expected)
            ADD_FAILURE() << "unexpected error log line [" << line.module << "] " << line.message
                          << " (harness.ExpectErrors(\"...\") if the test provokes it)";
    }
}

void Harness::Step(int frames) {
    _engine->RunFrames(frames, _options.frameSeconds);
}

// The given frame time applies to this call only; Step(10, 0.1) runs ten frames of a tenth of a
// second.
void Harness::Step(int frames, double seconds) {
    _engine->RunFrames(frames, seconds);
}

engine::Scene Harness::Load(std::string_view scene, engine::LoadSceneMode mode) {
    return engine::SceneManager::LoadScene(scene, mode);
}

void Harness::Touch(std::int64_t finger, engine::TouchPhase phase, engine::Vector2 screenPoint) {
    engine::InputInjector::Touch(finger, phase, screenPoint);
}

void Harness::MouseButton(int button, bool down, engine::Vector2 screenPoint) {
    engine::InputInjector::MouseButton(button, down, screenPoint);
}

void Harness::MouseMove(engine::Vector2 screenPoint) {
    engine::InputInjector::MouseMove(screenPoint);
}

void Harness::Key(engine::KeyCode key, bool down) {
    engine::InputInjector::Key(key, down);
}

void Harness::Tap(engine::Vector2 screenPoint, std::int64_t finger) {
    Touch(finger, engine::TouchPhase::Began, screenPoint);
    // The frame between the two events makes the press and the release arrive in separate frames.
    Step(1);
    Touch(finger, engine::TouchPhase::Ended, screenPoint);
    Step(1);
}

std::shared_ptr<engine::Texture2D> Harness::Capture() {
    return engine::ScreenCapture::CaptureScreenshotAsTexture();
}

// Takes a new capture for each call, so a test reading many pixels does better with one Capture.
// Without a picture the result is a default colour, not an error.
engine::Color32 Harness::PixelAt(int x, int y) {
    auto picture = Capture();
    return picture ? picture->GetPixel32(x, y) : engine::Color32{};
}

// False means either that nothing has been drawn yet or that the file could not be saved.
bool Harness::SavePicture(const std::filesystem::path& file) {
    auto picture = Capture();
    return picture && picture->TrySavePNG(file);
}

}  // namespace morvella::testing
