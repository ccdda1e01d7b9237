// The frame cost of "GlobalScene" while a bumper plays: its timeline prepared and started, the
// video shown full screen over another scene's camera, each frame drawn headless; beside the
// same frames with no break running.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/VideoPlayer.h"
#include "support/Harness.h"
#include "ui/GlobalAdsManager.h"
#include "ui/VideoTimeline.h"

namespace {

void BM_BumperFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    engine::Files::SetAssetFolder(MORVELLA_GAME_ASSETS);
    morvella::testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}};
    harness.Load("GlobalScene");
    engine::SceneObject* eye = engine::SceneObject::Create("Camera");
    eye->transform().set_position({0, 0, -10});
    eye->AddComponent<engine::Camera>();
    harness.Step(2);
    auto* timeline =
        dynamic_cast<morvella::VideoTimeline*>(morvella::GlobalAdsManager::instance()->videoTimeline());
    const bool playing = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        engine::RoutineHandle play;
        if (playing) {
            engine::RoutineHandle prepare = timeline->StartRoutine(timeline->PrepareRoutine());
            while (prepare.IsRunning()) harness.Step(1);
            play = timeline->StartRoutine(timeline->PlayRoutine({}));
            harness.Step(5);  // into the first video
        }
        state.ResumeTiming();
        harness.Step(60);  // one second of the break's two parts
        state.PauseTiming();
        if (playing)
            while (play.IsRunning()) harness.Step(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 60);
    engine::Log::SetEnabled(true);
}
// 0: the global scene's frames with no break, 1: while a bumper plays. A time is 60 frames.
BENCHMARK(BM_BumperFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
