// morvella: the game program. Opens a window and plays from "BootScene" on, or runs the same
// loop headless for checks and servers. `morvella --help` lists the options.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "startup/SceneBooter.h"

namespace {

const engine::Logger appLog{"app"};

constexpr const char* kHelp = R"(Usage: morvella [options]

Plays Morvella from "BootScene" on.

Options:
  --headless        run without a window or sound card (off-screen picture, silent audio)
  --data-dir DIR    keep the save file and other player data in DIR
                    (default: $XDG_DATA_HOME/morvella, else ~/.local/share/morvella)
  --assets DIR      read the game's assets from DIR (default: ./assets)
  --scene NAME      boot as usual, then go to scene NAME instead of "StartUp"
                    (for development)
  --frames N        stop after N frames; headless frames then advance 1/60 s each
  --verbose         keep the log on (the game switches it off at start) and show debug lines
  --help            show this text
)";

struct Options {
    bool headless = false;
    bool verbose = false;
    std::string dataDir;
    std::string assets = "assets";
    std::string scene;
    long frames = -1;
};

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

/// Answers the options, or an exit code when the program should stop at once.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "morvella: %s needs a value (see --help)\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return 2;
            options.dataDir = v;
        } else if (arg == "--assets") {
            const char* v = value("--assets");
            if (!v) return 2;
            options.assets = v;
        } else if (arg == "--scene") {
            const char* v = value("--scene");
            if (!v) return 2;
            options.scene = v;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v) return 2;
            char* end = nullptr;
            options.frames = std::strtol(v, &end, 10);
            if (*end != '\0' || options.frames < 0) {
                std::fprintf(stderr, "morvella: --frames takes a whole number of frames, not '%s'\n", v);
                return 2;
            }
        } else {
            std::fprintf(stderr, "morvella: unknown option '%s' (see --help)\n", arg.c_str());
            return 2;
        }
    }
    return std::nullopt;
}

/// The stand-in shown while the assets hold no boot scene: a turning square and a line a second.
class DemoSpinner final : public engine::Component {
protected:
    void Update() override {
        transform().Rotate(90.0f * engine::Time::deltaTime());
        _seconds += engine::Time::unscaledDeltaTime();
        if (_seconds >= 1.0f) {
            _seconds -= 1.0f;
            appLog.Info("demo: frame {}, {:.1f} s of game time", engine::Time::frameCount(), engine::Time::time());
        }
    }

private:
    float _seconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto exit = Parse(argc, argv, options)) return *exit;

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    engine::Application::set_isHeadless(options.headless);
    if (options.verbose) {
        engine::Application::set_logForcedOn(true);
        engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    }
    if (!std::filesystem::is_directory(options.assets)) {
        std::fprintf(stderr, "morvella: the asset folder '%s' does not exist (see --assets)\n", options.assets.c_str());
        return 2;
    }
    if (!options.dataDir.empty()) engine::Files::SetDataFolder(options.dataDir);
    engine::Files::SetAssetFolder(options.assets);

    engine::EngineOptions engineOptions;
    engineOptions.assetFolder = options.assets;
    engine::Engine engine(engineOptions);

    // Before the first scene wakes, the boot hook puts "BootScene" in its place (see --scene).
    morvella::SceneBooter::InstallBootHook();
    std::string first = options.scene.empty() ? "BootScene" : options.scene;
    if (engine::SceneManager::SceneExists(first)) {
        engine::SceneManager::LoadScene(first);
        if (!engine::SceneManager::GetActiveScene().IsValid()) return 1;
    } else if (!options.scene.empty()) {
        std::fprintf(stderr, "morvella: there is no scene '%s' in %s/scenes\n", first.c_str(), options.assets.c_str());
        return 2;
    } else {
        appLog.Info("no boot scene in {}; showing the demonstration scene", options.assets);
        engine::SceneManager::LoadScene("", engine::LoadSceneMode::Single);
        engine::SceneObject::Create("Spinner")->AddComponent<DemoSpinner>();
    }
    if (options.headless) appLog.Info("running headless");

    // Headless runs with a frame count are replays: every frame advances exactly 1/60 s.
    const bool fixedFrames = options.headless && options.frames >= 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (g_stop || engine.quitRequested()) break;
        auto now = Clock::now();
        double seconds = fixedFrames ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
        last = now;
        engine.Frame(seconds);
        if (!fixedFrames) {
            int rate = engine::Application::targetFrameRate();
            if (rate > 0) std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / rate));
        }
    }
    engine.Quit();
    return 0;
}
