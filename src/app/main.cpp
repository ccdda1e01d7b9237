// morvella: the game program. Opens a window and plays from "BootScene" on, or runs the same
// loop headless for checks and servers. `morvella --help` lists the options.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/settings/UserDebugSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Render.h"
#include "engine/scene/Component.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "startup/SceneBooter.h"

namespace {

const engine::Logger appLog{"app"};

// Printed as it stands by the --help branch of Parse. Nothing ties this text to the branches
// there, so an option added, renamed or given another default must be changed in both places.
constexpr const char* kHelp = R"(Usage: morvella [options]

Plays Morvella from "BootScene" on.

Options:
  --headless        run without a window or sound card (off-screen picture, silent audio)
  --window WxH      the picture's size in pixels (default 540x960); the window can be resized
                    and shows the picture scaled to fit
  --data-dir DIR    keep the save file and other player data in DIR
                    (default: $XDG_DATA_HOME/morvella, else ~/.local/share/morvella)
  --assets DIR      read the game's assets from DIR (default: ./assets)
  --scene NAME      boot as usual, then go to scene NAME instead of "StartUp"
                    (for development)
  --frames N        stop after N frames; frames then advance 1/60 s each
  --screenshot FILE at the end of the run, write the last frame as a PNG picture to FILE
  --draw-every N    headless, make the picture every N frames (default: only the frames
                    whose picture is read, such as the last one for --screenshot); the game
                    plays the same either way
  --input FILE      replay the touches, mouse and keys recorded in FILE, frame by frame
                    (a text file, one event a line: "frame event id x y"; see --record)
  --record FILE     record the touches, mouse and keys of this run to FILE for --input
  --debug-menu      let the map's developer menu open for this run (its corner button)
  --debug-lines     draw the debug-line overlay (arrows, and colliders where shown) this run
  --verbose         keep the log on (the game switches it off at start) and show debug-level lines
  --help            show this text
)";

struct Options {
    bool headless = false;
    bool verbose = false;
    bool debugMenu = false;
    bool debugLines = false;
    std::string dataDir;
    std::string assets = "assets";
    std::string scene;
    // Negative means no limit. The value cannot be typed, since ParseCount refuses a sign, so it
    // always means that --frames was not given.
    int frames = -1;
    // 0 means that no picture is made on a schedule. Parse refuses a typed 0, so it only stands
    // for the option being absent.
    int drawEvery = 0;
    int width = 540;
    int height = 960;
    std::string screenshot;
    std::string input;
    std::string record;
};

/// The whole text as a number from 0: digits only, no sign or spaces, within int.
bool ParseCount(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    int value = 0;
    // For a signed type from_chars accepts a minus sign, so "-0" would pass as 0 without the test
    // of the first character below. "12a" is refused because reading stops before the end, and
    // "2147483648" because it is out of range for a 32-bit int. On failure out keeps its old
    // value.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end) return false;
    out = value;
    return true;
}

/// "540x960" -> 540, 960; sizes from 16 to 8192.
bool ParseSize(std::string_view text, int& width, int& height) {
    // The split is at the first x, so "540x960x2" leaves "960x2" for the height, which ParseCount
    // refuses. A missing number, as in "x960", fails as an empty text.
    size_t x = text.find('x');
    int w = 0, h = 0;
    // The search result must be tested first: npos + 1 wraps round to 0, and the whole text would
    // be taken for the height.
    if (x == std::string_view::npos || !ParseCount(text.substr(0, x), w) ||
        !ParseCount(text.substr(x + 1), h))
        return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    // Written only when both numbers have passed, so a refused size never leaves one new and one
    // old dimension.
    width = w;
    height = h;
    return true;
}

/// Answers the options, or an exit code when the program should stop at once.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    // Options are handled from left to right, and a repeated one overwrites the earlier value. The
    // value helper moves i on, so an option's value is not read again as an option.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            // Only the end of the list counts as a missing value. The next argument is taken as it
            // stands, even when it begins with dashes.
            if (i + 1 >= argc) {
                std::fprintf(stderr, "morvella: %s needs a value (see --help)\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        // A name or a path: an empty one would quietly mean the default.
        auto text = [&](const char* name) -> const char* {
            const char* v = value(name);
            if (v && !*v) {
                std::fprintf(stderr, "morvella: %s needs a value, not an empty text (see --help)\n", name);
                return nullptr;
            }
            return v;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            // Stops at once with success, so arguments after --help are not looked at, while a
            // mistake before it has already returned 2.
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--debug-menu") {
            options.debugMenu = true;
        } else if (arg == "--debug-lines") {
            options.debugLines = true;
        } else if (arg == "--data-dir") {
            const char* v = text("--data-dir");
            if (!v) return 2;
            options.dataDir = v;
        } else if (arg == "--assets") {
            const char* v = text("--assets");
            if (!v) return 2;
            options.assets = v;
        } else if (arg == "--scene") {
            const char* v = text("--scene");
            if (!v) return 2;
            options.scene = v;
        } else if (arg == "--window") {
            const char* v = value("--window");
            if (!v) return 2;
            if (!ParseSize(v, options.width, options.height)) {
                std::fprintf(stderr,
                             "morvella: --window takes a size such as 540x960 (16 to 8192), not '%s'\n", v);
                return 2;
            }
        } else if (arg == "--screenshot" || arg == "--input" || arg == "--record") {
            // The three file options share one branch. The nested choice below yields a reference
            // to one of the three strings, so the assignment writes straight into that field.
            const char* v = text(arg.c_str());
            if (!v) return 2;
            (arg == "--screenshot" ? options.screenshot
             : arg == "--input"    ? options.input
                                   : options.record) = v;
        } else if (arg == "--draw-every") {
            const char* v = value("--draw-every");
            if (!v) return 2;
            // 0 is refused here although ParseCount accepts it, because in Options it already
            // means that there is no interval.
            if (!ParseCount(v, options.drawEvery) || options.drawEvery == 0) {
                std::fprintf(stderr,
                             "morvella: --draw-every takes a whole number of frames from 1 to %d, not '%s'\n",
                             std::numeric_limits<int>::max(), v);
                return 2;
            }
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v) return 2;
            // Here 0 is a valid count: the game boots, the loop runs no frame, and the program
            // goes on to its normal end.
            if (!ParseCount(v, options.frames)) {
                std::fprintf(stderr,
                             "morvella: --frames takes a whole number of frames from 0 to %d, not '%s'\n",
                             std::numeric_limits<int>::max(), v);
                return 2;
            }
        } else {
            std::fprintf(stderr, "morvella: unknown option '%s' (see --help)\n", arg.c_str());
            return 2;
        }
    }
    return std::nullopt;
}

/// Whether the scene `name` can be loaded: its file exists and holds a JSON object. Says why
/// not on standard error.
bool CheckScene(const Options& options, const std::string& name) {
    // This asks the scene manager, so the asset folder must have been set before the call; main
    // does that before it creates the engine.
    if (!engine::SceneManager::SceneExists(name)) {
        std::fprintf(stderr, "morvella: there is no scene '%s' in %s/scenes\n", name.c_str(),
                     options.assets.c_str());
        return false;
    }
    std::filesystem::path file = std::filesystem::path(options.assets) / "scenes" / (name + ".json");
    std::string text, why;
    // From here on why is the result as well as the message: it stays empty only if the file was
    // read, parsed and found to be an object.
    if (!engine::Files::TryReadText(file, text, &why)) {
        // The reader may fail without giving a reason. The fallback text keeps why from being
        // empty, which would be taken for success below.
        why = file.string() + ": " + (why.empty() ? "it could not be read" : why);
    } else {
        try {
            // Parsing alone is not enough: "[1, 2]" is valid JSON and throws nothing, but it is an
            // array and is refused here.
            if (!nlohmann::json::parse(text).is_object()) why = file.string() + ": not a JSON object";
        } catch (const nlohmann::json::exception& e) {
            why = file.string() + ": malformed JSON: " + e.what();
        }
    }
    if (why.empty()) return true;
    std::fprintf(stderr, "morvella: the scene '%s' cannot be read: %s\n", name.c_str(), why.c_str());
    return false;
}

/// The stand-in shown while the assets hold no boot scene: a turning square and a line a second.
class DemoSpinner final : public engine::Component {
protected:
    void Update() override {
        // The turn uses scaled time and the log timer below unscaled time, so at a time scale of 0
        // the square stands still while the log lines go on.
        transform().Rotate(90.0f * engine::Time::deltaTime());
        _seconds += engine::Time::unscaledDeltaTime();
        if (_seconds >= 1.0f) {
            // Subtracting the second instead of clearing the timer keeps the remainder: at 1.02
            // the next line is due after another 0.98 s, so the lines do not drift.
            _seconds -= 1.0f;
            appLog.Info("demo: frame {}, {:.1f} s of game time", engine::Time::frameCount(),
                        engine::Time::time());
        }
    }

private:
    float _seconds = 0;
};

/// The demonstration scene: a camera, the turning square, a ball, a line and a fountain of sparks.
void BuildDemoScene() {
    using namespace engine;
    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->set_tag("MainCamera");
    eye->transform().set_position({0, 0, -10});
    Camera* camera = eye->AddComponent<Camera>();
    camera->set_orthographicSize(8);
    camera->set_backgroundColor({0.12f, 0.16f, 0.24f, 1});

    SceneObject* spinner = SceneObject::Create("Spinner");
    spinner->transform().set_position({0, 2, 0});
    auto* square = spinner->AddComponent<SpriteRenderer>();
    square->set_shape(SpriteShape::RoundedRectangle);
    square->set_size({3, 3});
    square->set_cornerRadius(0.4f);
    square->set_color({0.95f, 0.55f, 0.2f, 1});
    spinner->AddComponent<DemoSpinner>();

    SceneObject* ball = SceneObject::Create("Ball");
    ball->transform().set_position({-2, -3, 0});
    auto* circle = ball->AddComponent<SpriteRenderer>();
    circle->set_shape(SpriteShape::Circle);
    circle->set_size({2, 2});
    circle->set_color({0.3f, 0.75f, 0.95f, 1});

    SceneObject* route = SceneObject::Create("Route");
    auto* line = route->AddComponent<LineRenderer>();
    line->SetPositions({{-4, -6, 0}, {-1, -5, 0}, {1, -6.5f, 0}, {4, -5.5f, 0}});
    line->set_widthBoth(0.25f);
    line->set_startColor({1, 1, 1, 1});
    line->set_endColor({0.9f, 0.3f, 0.4f, 1});

    SceneObject* fountain = SceneObject::Create("Sparks");
    // The object is inactive while its particle system is set up and is switched on as the last
    // step, so it becomes active with all its values in place.
    fountain->SetActive(false);
    fountain->transform().set_position({2.5f, -4, 0});
    auto* sparks = fountain->AddComponent<ParticleSystem>();
    sparks->main().startLifetime = {1, 1.5f};
    sparks->main().startSpeed = {3, 5};
    sparks->main().startSize = {0.15f, 0.3f};
    sparks->main().startColor = {1, 0.9f, 0.5f, 1};
    sparks->main().gravityModifier = 0.5f;
    sparks->main().simulationSpace = ParticleSimulationSpace::World;
    sparks->emission().rateOverTime = 30;
    sparks->colorOverLifetime().enabled = true;
    sparks->set_renderShape(ParticleRenderShape::Circle);
    fountain->SetActive(true);
}

}  // namespace

// Returns 2 when an option, the asset folder, the input file or a scene file is refused before
// play, 1 when a scene does not load or a result cannot be saved, and otherwise 0. The order
// matters: log and folders are set before the engine is created, screen and input are opened
// before the first scene loads, and the boot hook is installed before that load.
int main(int argc, char** argv) {
    Options options;
    if (auto exit = Parse(argc, argv, options)) return *exit;

    // SIGTERM and SIGINT quit as the window's close does: components hear OnApplicationQuit.
    engine::Application::HandleTerminationSignals();
    engine::Application::set_isHeadless(options.headless);
    if (options.verbose) {
        engine::Application::set_logForcedOn(true);
        engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    } else {
        // The game switches its log off at start; off from the first line, the console shows
        // only warnings and errors.
        engine::Application::set_logEnabled(false);
    }
    if (!std::filesystem::is_directory(options.assets)) {
        std::fprintf(stderr, "morvella: the asset folder '%s' does not exist (see --assets)\n",
                     options.assets.c_str());
        return 2;
    }
    if (!options.dataDir.empty()) engine::Files::SetDataFolder(options.dataDir);
    engine::Files::SetAssetFolder(options.assets);
    // Read before the engine and the window exist, so an unusable file ends the program without a
    // window opening. The replay itself starts only after the input has been opened.
    engine::InputRecording replay;
    if (!options.input.empty()) {
        std::string error;
        if (!engine::InputRecording::TryLoad(options.input, replay, &error)) {
            std::fprintf(stderr, "morvella: the input file '%s' cannot be replayed: %s\n",
                         options.input.c_str(), error.c_str());
            return 2;
        }
    }

    engine::EngineOptions engineOptions;
    engineOptions.assetFolder = options.assets;
    engine::Engine engine(engineOptions);
    if (options.debugMenu) morvella::UserDebugSettings::set_debugMenuForRun(true);
    if (options.debugLines) engine::DebugLines::set_enabled(true);
    // Headless, a picture is made only when something reads it (or every --draw-every frames).
    engine::Screen::Configure({options.width, options.height, !options.headless, "Morvella",
                               options.headless ? options.drawEvery : 1});
    // Configure must come first, as it passes on the size and whether there is a window. In a
    // window the draw interval passed is 1, so --draw-every has an effect only headless.
    engine::Screen::Open();
    engine::Input::Open();
    if (!options.input.empty()) engine::InputRecording::StartReplay(std::move(replay));
    if (!options.record.empty()) engine::InputRecording::StartRecording(options.record);

    // Before the first scene wakes, the boot hook puts "BootScene" in its place (see --scene).
    morvella::SceneBooter::InstallBootHook();
    const std::string boot = morvella::SceneBooter::bootSceneName;
    std::string first = options.scene.empty() ? boot : options.scene;
    // The demonstration needs both conditions to fail: no boot scene in the assets and no --scene.
    // A scene asked for by name is never replaced by the demonstration; if it is missing,
    // CheckScene reports it.
    if (engine::SceneManager::SceneExists(boot) || !options.scene.empty()) {
        // Checked before loading, so that a missing or malformed file is reported with its reason;
        // the test after the load catches what this one cannot see.
        if (!CheckScene(options, first)) return 2;
        engine::SceneManager::LoadScene(first);
        if (!engine::SceneManager::GetActiveScene().IsValid()) {
            std::fprintf(stderr, "morvella: the scene '%s' did not load\n", first.c_str());
            return 1;
        }
        // A booter goes on to "StartUp" or the --scene one at its start; one that cannot load
        // would leave the screen blank.
        const auto& report = morvella::SceneBooter::report();
        // The booter is looked for only if the report asks for the follow-up step. Without one
        // there is no next scene to check, and the scene just loaded is the one that plays.
        auto* booter =
            report.doPostprocess ? engine::FindFirstObjectOfType<morvella::SceneBooter>() : nullptr;
        bool boots = booter != nullptr;
        if (boots && !options.scene.empty()) {
            // The names of the scenes the booter itself loads and keeps. One of these given with
            // --scene is refused before the loop starts.
            const auto& kept = booter->preparingSceneNames();
            if (std::find(kept.begin(), kept.end(), options.scene) != kept.end()) {
                std::fprintf(stderr,
                             "morvella: the scene '%s' cannot be a first scene: the boot loads it itself "
                             "and keeps it for the whole run\n",
                             options.scene.c_str());
                return 2;
            }
        }
        // The next scene is taken from the report, not from the options, so the default is covered
        // too. If it is the scene already checked above, its file is not read a second time.
        if (boots && report.nextSceneName != first && !CheckScene(options, report.nextSceneName)) return 2;
    } else {
        appLog.Info("no boot scene in {}; showing the demonstration scene", options.assets);
        engine::SceneManager::LoadScene("", engine::LoadSceneMode::Single);
        BuildDemoScene();
    }
    if (options.headless) appLog.Info("running headless");

    // Runs with a frame count, and recorded or replayed runs, advance every frame by exactly
    // 1/60 s, so the same run gives the same frames headless and in a window.
    const bool fixedFrames = options.frames >= 0 || !options.input.empty() || !options.record.empty();
    // Only a headless run with fixed steps goes as fast as it can. The same run in a window is
    // held to the frame rate so that it can be watched, and a headless run without fixed steps is
    // held to it because its steps follow the real clock.
    const bool paced = !(fixedFrames && options.headless);
    using Clock = std::chrono::steady_clock;
    // Taken after all loading, so that the first measured step is close to 0 and does not contain
    // the start-up time.
    auto last = Clock::now();
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        // Tested before the frame, so a quit asked for during one frame lets that frame finish and
        // prevents the next.
        if (engine.quitRequested()) break;
        auto now = Clock::now();
        // The measured step runs from the start of one frame to the start of the next, so it
        // includes the sleep at the end of the loop.
        double seconds = fixedFrames ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
        last = now;
        // The request must come before the frame that is to be drawn. With --frames 120 it is made
        // when frame is 119, the last pass. Without a count, frames is -1 and this never matches.
        if (!options.screenshot.empty() && frame + 1 == options.frames) engine::Graphics::RequestPicture();
        engine.Frame(seconds);
        if (paced) {
            // Read in every pass, because the game may change its rate while it runs. A rate of 0
            // or less means no waiting, and the test also keeps the division below from dividing
            // by 0.
            int rate = engine::Application::targetFrameRate();
            // The deadline counts from the start of the frame, so the work already done is part of
            // it: at a rate of 60, a frame that took 5 ms sleeps for about 11.7 ms. A frame that
            // overran its slot does not sleep, and the lost time is not made up later.
            if (rate > 0) std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / rate));
        }
    }
    // Failures below are noted here instead of returning, so a recording that cannot be saved
    // still lets the screenshot be written and the engine quit.
    int exitCode = 0;
    if (!options.record.empty()) {
        std::string why;
        if (!engine::InputRecording::StopRecording(&why)) {
            std::fprintf(stderr, "morvella: the input recording was not saved: %s\n", why.c_str());
            exitCode = 1;
        }
    }
    // Done before the engine quits, while the last frame can still be captured.
    if (!options.screenshot.empty()) {
        if (engine::ScreenCapture::TryCaptureScreenshot(options.screenshot)) {
            std::printf("morvella: the last frame is in %s\n", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "morvella: the screenshot could not be written to '%s'\n",
                         options.screenshot.c_str());
            exitCode = 1;
        }
    }
    // Both ways out of the loop, the frame count and a quit request, come through here.
    engine.Quit();
    return exitCode;
}
