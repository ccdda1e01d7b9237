// One drawn frame of the map on the game's content: the city's tiles, every pin of the route
// and the route's line, at the closest and the farthest zoom.

#include <benchmark/benchmark.h>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "map/BaseMapCameraController.h"
#include "map/MapSceneUtilities.h"
#include "map/MultiPathRailer.h"
#include "support/Harness.h"

namespace {

void BM_MapFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    engine::Files::SetAssetFolder(MORVELLA_GAME_ASSETS);
    morvella::testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}};
    morvella::MVGameSettings::set_main(
        engine::Assets::Get<morvella::MVGameSettings>("settings/MVGameSettings"));
    morvella::SaveDataStream::Forget();
    harness.Load("Map");
    harness.Load("Map_Object", engine::LoadSceneMode::Additive);
    harness.Step(2);
    morvella::MapSceneUtilities::InstantiateWaypointsWithIgnoreUnlockedCheckpoints("END", false);
    if (morvella::MultiPathRailer* railers = morvella::MultiPathRailer::instance()) {
        railers->back()->Rail(1);
        railers->front()->Rail(0.6f);
    }
    morvella::BaseMapCameraController::instance()->SetParametersImmediately(
        {0, 0, -10}, static_cast<float>(state.range(0)));
    harness.Step(30);
    for (auto _ : state) harness.Step(1);
    morvella::MVGameSettings::set_main(nullptr);
}
BENCHMARK(BM_MapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
