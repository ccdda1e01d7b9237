// morvella_bumpers: films the game's bumper movies. Each is a scene of the game's own art (a
// "set" under assets/scenes) that the engine runs off-screen at the clip's size and rate; every
// picture the renderer draws is encoded, silent, into assets/videos.
//
//   morvella_bumpers ROOT [--pictures DIR]
//   (ROOT is the source tree: it reads ROOT/assets and writes ROOT/assets/videos; --pictures
//   also writes every picture filmed as a PNG into DIR, to look at)

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "videogen/TestVideoWriter.h"

namespace {

struct Bumper {
    const char* set;   // the scene filmed
    const char* clip;  // the file written under assets/videos
    int frames;
};

constexpr int kWidth = 180;
constexpr int kHeight = 320;
constexpr int kFramesPerSecond = 15;
constexpr int kQuantiser = 10;  // coarse enough to keep each clip a few tens of KB
constexpr Bumper kBumpers[] = {{"BumperOpenSet", "BumperOpen.mkv", 24},
                               {"BumperCloseSet", "BumperClose.mkv", 18}};

bool Film(const std::filesystem::path& assets, const Bumper& bumper, const std::filesystem::path& pictures,
          std::string& error) {
    engine::ProcessState::ResetAll();
    engine::EngineOptions options;
    options.assetFolder = assets.string();
    engine::Engine engine(options);
    morvella::MVRuntimeData::Initialize();
    engine::SceneManager::LoadScene(bumper.set);
    morvella::tools::TestVideo video;
    video.width = kWidth;
    video.height = kHeight;
    video.framesPerSecond = kFramesPerSecond;
    video.frames = bumper.frames;
    video.withSound = false;
    const std::filesystem::path out = assets / "videos" / bumper.clip;
    return morvella::tools::WriteVideo(
        out.string(), video, kQuantiser,
        [&](int index, std::vector<std::uint8_t>& rgba) {
            engine.RunFrames(1, 1.0 / kFramesPerSecond);
            const auto picture = engine::ScreenCapture::CaptureScreenshotAsTexture();
            if (!picture || picture->width() != kWidth || picture->height() != kHeight) return false;
            if (!pictures.empty() && !picture->TrySavePNG(pictures / (std::string(bumper.set) + "-" +
                                                                      std::to_string(index) + ".png")))
                return false;
            size_t at = 0;
            for (const engine::Color32& c : picture->GetPixels32()) {
                rgba[at++] = c.r;
                rgba[at++] = c.g;
                rgba[at++] = c.b;
                rgba[at++] = 255;
            }
            return true;
        },
        error);
}

}  // namespace

int main(int argc, char** argv) {
    const bool usage = argc != 2 && !(argc == 4 && std::string(argv[2]) == "--pictures");
    if (usage || std::string(argv[1]) == "--help") {
        std::fputs("Usage: morvella_bumpers ROOT [--pictures DIR]\n", stderr);
        return usage ? 2 : 0;
    }
    const std::filesystem::path pictures = argc == 4 ? argv[3] : "";
    const std::filesystem::path assets = std::filesystem::path(argv[1]) / "assets";
    engine::Application::set_isHeadless(true);
    engine::DisplayOptions display;
    display.width = kWidth;
    display.height = kHeight;
    display.windowed = false;
    engine::Screen::Configure(display);
    // A set that does not load cleanly films nothing.
    int errors = 0;
    engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view, std::string_view) {
        if (level >= engine::LogLevel::Error) ++errors;
    });
    for (const Bumper& bumper : kBumpers) {
        std::string error;
        const bool filmed = Film(assets, bumper, pictures, error);
        if (filmed && errors > 0) error = "the log holds errors (above)";
        if (!filmed || errors > 0) {
            std::fprintf(stderr, "morvella_bumpers: %s: %s\n", bumper.clip, error.c_str());
            return 1;
        }
        std::printf("morvella_bumpers: wrote %s (%d pictures of %s)\n", bumper.clip, bumper.frames,
                    bumper.set);
    }
    return 0;
}
