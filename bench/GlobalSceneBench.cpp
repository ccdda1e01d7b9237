// The frame cost of the global scene, which lives through the whole game: with its seven idle
// forms (inactive roots) taken away, as they are, and with a full-screen overlay at alpha 0
// laid over them, each frame drawn headless under another scene's camera.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace {

void BM_GlobalSceneFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    engine::Files::SetAssetFolder(MORVELLA_GAME_ASSETS);
    morvella::testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}};
    harness.Load("GlobalScene");
    // Another scene's camera, as in the game, so each frame is drawn.
    engine::SceneObject* eye = engine::SceneObject::Create("Camera");
    eye->transform().set_position({0, 0, -10});
    eye->AddComponent<engine::Camera>();
    harness.Step(2);
    engine::SceneObject* canvas = engine::FindObject("GlobalCanvas");
    if (state.range(0) == 0) engine::Destroy(canvas->transform().Find("Forms")->sceneObject());
    if (state.range(0) == 2)
        engine::Instantiate(engine::Assets::Get<engine::Template>("templates/ui/Transition"),
                            &canvas->transform());
    harness.Step(2);
    for (auto _ : state) harness.Step(1);
    engine::Log::SetEnabled(true);
}
// 0: no forms, 1: the idle forms, 2: the idle forms under an overlay at alpha 0.
BENCHMARK(BM_GlobalSceneFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
