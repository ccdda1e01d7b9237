// A whole frame of a stage, headless, as the harness runs it: every component's update and
// fixed steps, the physics step and its contact calls, the camera rig and the state machine,
// measured over 120 frames once 30 characters have joined (or slow motion is near, whichever is
// first); with the drawing (the first stage), and without it (each stage). Counters: the
// physics phases in microseconds a frame (PhysicsPhases.h), the chain's length and the worlds'
// bodies and contacts.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>

#include "PhysicsPhases.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Canvas.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "support/Harness.h"

namespace {

using namespace morvella;

/// A stage ("S01" to "S03") played from the tap until the chain is 30 long or slow motion is
/// near.
void StartStage(testing::Harness& harness, int stage = 1) {
    MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
    auto waypoints = MVGameSettings::main()->waypointDataList();
    waypoints->set_selected(waypoints->GetWaypointData("S0" + std::to_string(stage)));
    harness.Load("Main");
    harness.Step(1);
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    harness.Tap({270, 480});
    harness.StepUntil(
        [] {
            const GameMain* main = GameMain::instance();
            return MVRuntimeData::ConnectionCount() >= 30 ||
                   (main && main->currentStateIs() >= GameMain::StateIs::AlmostGround);
        },
        60 * 90);
}

void SetCounters(benchmark::State& state) {
    state.counters["characters"] = MVRuntimeData::ConnectionCount();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    bench::ReportPhysicsPhases(state, physics);
    state.counters["bodies"] = physics.b2world().GetBodyCount();
    state.counters["contacts"] = physics.b2world().GetContactCount();
    int areaContacts = 0;
    for (b2World* world : physics.triggerWorlds()) areaContacts += world->GetContactCount();
    state.counters["areaContacts"] = areaContacts;
}

void BM_StageFrame(benchmark::State& state) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    StartStage(harness);
    bench::StartPhysicsPhases(engine::PhysicsWorld::Get());
    for (auto _ : state) harness.Step(1);
    SetCounters(state);
    MVGameSettings::set_main(nullptr);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond)->Iterations(120);

/// The same frames with the cameras and the HUD's canvas switched off: the logic and physics
/// alone; the argument picks the stage.
void BM_StageFrameLogic(benchmark::State& state) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    StartStage(harness, static_cast<int>(state.range(0)));
    for (engine::Camera* camera : engine::Camera::allCameras()) camera->set_enabled(false);
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->set_enabled(false);
    bench::StartPhysicsPhases(engine::PhysicsWorld::Get());
    for (auto _ : state) harness.Step(1);
    SetCounters(state);
    MVGameSettings::set_main(nullptr);
}
BENCHMARK(BM_StageFrameLogic)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->Iterations(120);

}  // namespace
