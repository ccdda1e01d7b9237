// Asset bundles: the game's start to a settled "Title" from the packaged folder with bundles
// on (every later scene from a bundle), and one check-and-mount of the stage bundle.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetBundle.h"
#include "engine/platform/AssetBundleManifest.h"
#include "engine/platform/BundleArchive.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/scene/Objects.h"
#include "startup/SceneBooter.h"
#include "startup/SelectiveSceneLoader.h"
#include "startup/StartUpScene.h"
#include "startup/bundles/BundlePacker.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

/// A temporary folder with the game's assets packaged into bundles.
struct Packaged {
    // An empty folder is the sign of failure: mkdtemp rewrites the X's of the pattern in place,
    // and folder is set only once that has worked. Packaging runs only if the definition was read,
    // and either step leaves its reason in error.
    Packaged() {
        std::string pattern = (fs::temp_directory_path() / "morvella-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder = pattern;
        morvella::ABL::BundleDefinition definition;
        if (!morvella::ABL::BundleDefinition::TryRead(
                fs::path(MORVELLA_GAME_ASSETS) / "../tools/bundles/bundles.json", definition, error) ||
            !morvella::ABL::BundlePacker::TryPackage(definition, MORVELLA_GAME_ASSETS, folder / "assets",
                                                     "scene_", error, 0))
            folder.clear();
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~Packaged() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
    fs::path folder;
    std::string error;
};

void BM_StartToTitleFromBundles(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    Packaged packaged;
    if (packaged.folder.empty()) {
        state.SkipWithError(("no packaged folder: " + packaged.error).c_str());
        return;
    }
    const std::string assets = (packaged.folder / "assets").string();
    // Saved data goes beside the packaged assets, so it is removed with them.
    engine::Files::SetDataFolder(packaged.folder / "data");
    engine::Files::SetAssetFolder(assets);
    {
        // The seeding harness lives only in this block and is gone before the first measured run
        // builds its own.
        morvella::testing::Harness seeding{{.assetFolder = assets}};
        auto record = std::make_shared<morvella::PlayerSaveData>();
        record->set_initialBoot(false);
        record->set_enableOnlineServices(false);
        morvella::SaveDataStream::SavePlayerSaveData(record, true);
    }
    long frames = 0;
    long runs = 0;
    bool reached = true;
    // Nothing pauses the timer, so each run's time includes building and tearing down its harness.
    for (auto _ : state) {
        morvella::SaveDataStream::Forget();
        morvella::testing::Harness harness{{.assetFolder = assets}};
        // Registered before BootScene loads, so the callback is in place when StartUp arrives and
        // can empty its splash list.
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
        int i = 0;
        // The check comes before the step, so frames counts only steps taken: a Title settled
        // after 240 steps breaks at i = 240 and adds 240. A run that uses up all 600 leaves i at
        // 600, which marks it as not reached.
        for (; i < 600; ++i, ++frames) {
            // The name alone is not enough, as Title may already be active while the loader is
            // still in transit.
            if (!loader->isTransiting() && engine::SceneManager::GetActiveScene().name() == "Title") break;
            harness.Step(1);
        }
        reached = reached && i < 600;
        ++runs;
    }
    if (!reached) state.SkipWithError("Title was not reached");
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(runs));
    // The folder is deleted when packaged goes out of scope, so the shared paths must let go of it
    // first.
    engine::Files::SetDataFolder({});
    engine::Files::SetAssetFolder({});
}
BENCHMARK(BM_StartToTitleFromBundles)->Unit(benchmark::kMillisecond);

void BM_StageBundleVerifyAndMount(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    Packaged packaged;
    engine::Bytes bytes;
    if (packaged.folder.empty() ||
        !engine::Files::TryReadBytes(packaged.folder / "assets/AssetBundle/Linux/stage", bytes)) {
        state.SkipWithError("no stage bundle");
        return;
    }
    // Hashed once outside the loop, so this pass over the bytes is not in the measured time.
    const std::string sha = engine::Crypto::Sha256Hex(bytes);
    morvella::testing::Harness harness;
    for (auto _ : state) {
        std::string error;
        auto bundle = engine::AssetBundle::TryCreate("stage", bytes, sha, 0, error);
        if (!bundle) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(error.c_str());
            break;
        }
        // Unloading is timed too, and lets the next iteration mount "stage" afresh.
        bundle->Unload(true);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_StageBundleVerifyAndMount)->Unit(benchmark::kMicrosecond);

}  // namespace
