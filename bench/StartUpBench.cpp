// The game's start headless, from "BootScene" to a settled "Title": the boot, the global
// scene's managers and settings, the start-up sequence with online services off and no splash
// screens, and two scene changes with fades of 0.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Objects.h"
#include "startup/SceneBooter.h"
#include "startup/SelectiveSceneLoader.h"
#include "startup/StartUpScene.h"
#include "support/Harness.h"

namespace {

// Each pass builds a new harness, boots and steps to the title, so the time measured for a pass
// includes building and destroying the harness.
void BM_StartToTitle(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "morvella-bench-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X letters in place, so pattern names the
    // folder from here to the clean-up at the end.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    engine::Files::SetDataFolder(pattern);
    engine::Files::SetAssetFolder(MORVELLA_GAME_ASSETS);
    {
        // The record is saved before the timed loop, and this harness ends with its block, so no
        // pass pays for the seeding.
        morvella::testing::Harness seeding{{.assetFolder = MORVELLA_GAME_ASSETS}};
        auto record = std::make_shared<morvella::PlayerSaveData>();
        record->set_initialBoot(false);
        record->set_enableOnlineServices(false);
        morvella::SaveDataStream::SavePlayerSaveData(record, true);
    }
    long frames = 0;
    long runs = 0;
    for (auto _ : state) {
        morvella::SaveDataStream::Forget();
        morvella::testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
        // Registered before the boot scene is loaded, so that it is in place when "StartUp"
        // arrives later in the run.
        engine::SceneManager::AddSceneLoaded([](engine::Scene scene, engine::LoadSceneMode) {
            if (scene.name() != "StartUp") return;
            if (auto* startUp = engine::FindFirstObjectOfType<morvella::StartUpScene>())
                startUp->set_splashScreens({});
        });
        morvella::SceneBooter::InstallBootHook();
        harness.Load("BootScene");
        morvella::SelectiveSceneLoader* loader = morvella::SelectiveSceneLoader::instance();
        loader->set_fadeOutTime(0);
        loader->set_fadeInTime(0);
        // At most 600 steps are taken. The test comes before the step, so frames counts only the
        // steps really made.
        for (int i = 0; i < 600; ++i, ++frames) {
            // Both conditions are needed: "Title" can be the active scene while the loader is
            // still in transit.
            if (!loader->isTransiting() && engine::SceneManager::GetActiveScene().name() == "Title") break;
            harness.Step(1);
        }
        ++runs;
    }
    // The mean steps of a run; the casts keep the fraction, so 250 frames in 4 runs give 62.5.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(runs));
    engine::Files::SetDataFolder({});
    // With an error code passed, a folder that cannot be removed does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}
BENCHMARK(BM_StartToTitle)->Unit(benchmark::kMillisecond);

}  // namespace
