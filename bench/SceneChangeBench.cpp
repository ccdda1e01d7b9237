// One scene change through the scene-change service with fades of 0: unloading the last
// group, loading the next one in held batches and activating it, between two small groups.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "startup/SelectiveSceneLoader.h"
#include "startup/bundles/ABLInit.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace {

void BM_SceneChange(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const std::string assets = MORVELLA_TEST_ASSETS "/startup";
    engine::Files::SetAssetFolder(assets);
    morvella::testing::Harness harness{{.assetFolder = assets}};
    harness.Load("Service");
    morvella::ABL::ABLInit::CreatePoller();
    morvella::SelectiveSceneLoader* loader = morvella::SelectiveSceneLoader::instance();
    loader->set_fadeOutTime(0);
    loader->set_fadeInTime(0);
    // "Map" is three scenes, "StartUp" one; every change unloads the other group.
    const char* targets[] = {"Map", "StartUp"};
    long changes = 0;
    long frames = 0;
    for (auto _ : state) {
        loader->TransitScene(targets[changes++ % 2]);
        while (loader->isTransiting()) {
            harness.Step(1);
            ++frames;
        }
        morvella::testing::Journal().clear();
        harness.log().Clear();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(changes));
}
BENCHMARK(BM_SceneChange)->Unit(benchmark::kMicrosecond);

}  // namespace
