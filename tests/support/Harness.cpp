#include "support/Harness.h"

#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace morvella::testing {

LogCapture::LogCapture() {
    _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view module, std::string_view message) {
        _lines.push_back({level, std::string(module), std::string(message)});
    });
}

LogCapture::~LogCapture() { engine::Log::RemoveSink(_sink); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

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

Harness::Harness(HarnessOptions options) : _options(std::move(options)) {
    engine::DisplayOptions display;
    display.width = _options.screenWidth;
    display.height = _options.screenHeight;
    display.windowed = false;
    engine::Screen::Configure(display);
    engine::EngineOptions engineOptions;
    engineOptions.assetFolder = _options.assetFolder;
    _engine = std::make_unique<engine::Engine>(engineOptions);
}

Harness::~Harness() { _engine.reset(); }

void Harness::Step(int frames) { _engine->RunFrames(frames, _options.frameSeconds); }

void Harness::Step(int frames, double seconds) { _engine->RunFrames(frames, seconds); }

engine::Scene Harness::Load(std::string_view scene, engine::LoadSceneMode mode) {
    return engine::SceneManager::LoadScene(scene, mode);
}

}  // namespace morvella::testing
