// A whole frame of a stage, headless, as the harness runs it: every component's update and
// fixed steps, the physics step and its contact calls, the camera rig and the state machine,
// measured over 120 frames once 30 characters have joined (or slow motion is near, whichever is
// first); with the drawing and without it, each stage; the first stage with its chain lengthened
// to 25 to 200 characters; and the whole first stage. Counters: the
// physics phases in microseconds a frame (PhysicsPhases.h), the chain's length and the worlds'
// bodies and contacts.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "PhysicsPhases.h"
#include "Profiled.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "chain/PeltoPoint.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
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
    for (auto* world : physics.triggerWorlds()) areaContacts += world->GetContactCount();
    state.counters["areaContacts"] = areaContacts;
}

/// The argument picks the stage.
void BM_StageFrame(benchmark::State& state) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    StartStage(harness, static_cast<int>(state.range(0)));
    bench::StartPhysicsPhases(engine::PhysicsWorld::Get());
    {
        bench::ProfiledLoop profiled;
        for (auto _ : state) harness.Step(1);
    }
    SetCounters(state);
    MVGameSettings::set_main(nullptr);
}
BENCHMARK(BM_StageFrame)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->Iterations(120);

/// The same frames with the cameras and the HUD's canvas switched off: the logic and physics
/// alone; the argument picks the stage.
void BM_StageFrameLogic(benchmark::State& state) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    StartStage(harness, static_cast<int>(state.range(0)));
    for (engine::Camera* camera : engine::Camera::allCameras()) camera->set_enabled(false);
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->set_enabled(false);
    bench::StartPhysicsPhases(engine::PhysicsWorld::Get());
    {
        bench::ProfiledLoop profiled;
        for (auto _ : state) harness.Step(1);
    }
    SetCounters(state);
    MVGameSettings::set_main(nullptr);
}
BENCHMARK(BM_StageFrameLogic)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->Iterations(120);

/// The far end of the chain: the end that is not the head (the head while it is alone).
PeltoCharacter* ChainTail(const MorvellaManager& manager) {
    PeltoCharacter* head = manager.Underside();
    for (const auto& end : manager.ends())
        if (end && end.get() != head) return end.get();
    return head;
}

/// S01 from the tap with its chain lengthened to `length` characters: the game's characters
/// joined foot to hand at the chain's far end as a touch there joins them, four a frame, then
/// 30 frames to settle. The authored stages reach about 30; the rest is this synthetic growth.
void StartLongChain(testing::Harness& harness, int length) {
    static const char* const kKinds[] = {"Farmer", "Maid", "Guard", "Sumo", "Businessman", "Schoolgirl"};
    MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
    auto waypoints = MVGameSettings::main()->waypointDataList();
    waypoints->set_selected(waypoints->GetWaypointData("S01"));
    harness.Load("Main");
    harness.Step(1);
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    harness.Tap({270, 480});
    harness.StepUntil([] { return MorvellaManager::instance() && MorvellaManager::instance()->Underside(); },
                      600);
    int kind = 0;
    while (MVRuntimeData::ConnectionCount() < length) {
        MorvellaManager* manager = MorvellaManager::instance();
        for (int k = 0; k < 4 && MVRuntimeData::ConnectionCount() < length; ++k) {
            PeltoCharacter* tail = ChainTail(*manager);
            // The far hand, as in a chain built in a line; any free point otherwise.
            PeltoPoint* free = nullptr;
            for (const auto& p : tail->points())
                if (p && !p->IsConnected() && (!free || p->sceneObject()->name() == "HandR")) free = p.get();
            if (!free) return;
            auto tpl = engine::Assets::Get<engine::Template>(std::string("templates/characters/") +
                                                             kKinds[kind++ % 6]);
            const engine::Vector3 above = tail->transform().position() + engine::Vector3{0, 2.7f, 0};
            auto* c = engine::Instantiate(tpl, above, 0)->GetComponent<PeltoCharacter>();
            PeltoPoint* foot = nullptr;
            for (const auto& p : c->points())
                if (p && p->sceneObject()->name() == "FootL") foot = p.get();
            if (!foot) return;
            // The newcomer's foot on the free point, so that the hinge joins them where they stand.
            engine::Transform& root = c->transform();
            root.set_position(root.position() +
                              (free->transform().position() - foot->transform().position()));
            // A lone head was joined once; any other end now has both sides taken.
            tail->SetState(tail == manager->Underside() ? PeltoCharacter::State::SingleConnection
                                                        : PeltoCharacter::State::DoubleConnection);
            c->SetState(PeltoCharacter::State::SingleConnection);
            foot->connectPeltoPoint(free);
            manager->AddPeltoCharacter(c);
            manager->OnConnectPeltoPoints();
        }
        harness.Step(1);
    }
    harness.Step(30);
}

/// The first stage's frame at a chain of N characters (first argument), D = 0 without the
/// screen's picture (the headless default), 1 drawn.
void BM_StageChain(benchmark::State& state) {
    testing::Harness harness{
        {.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = static_cast<int>(state.range(1))}};
    StartLongChain(harness, static_cast<int>(state.range(0)));
    bench::StartPhysicsPhases(engine::PhysicsWorld::Get());
    {
        bench::ProfiledLoop profiled;
        for (auto _ : state) harness.Step(1);
    }
    SetCounters(state);
    MVGameSettings::set_main(nullptr);
}
BENCHMARK(BM_StageChain)
    ->ArgsProduct({{25, 50, 100, 200}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(120);

/// The whole first stage from the tap to its saved record, strokes at fixed frames as a
/// recorded run would give them; without pictures (0) or with one every frame (1). The
/// counter `realTime` is game time over wall time.
void BM_WholeStage(benchmark::State& state) {
    const int drawEvery = static_cast<int>(state.range(0));
    double wall = 0, played = 0;
    int frames = 0, pictures = 0;
    for (auto _ : state) {
        testing::Harness harness{
            {.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = drawEvery}};
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
        auto waypoints = MVGameSettings::main()->waypointDataList();
        waypoints->set_selected(waypoints->GetWaypointData("S01"));
        harness.Load("Main");
        harness.Step(1);
        harness.Load("Main_Level", engine::LoadSceneMode::Additive);
        harness.Step(1);
        const auto file = SaveDataStream::playerSaveDataPath();
        const int first = engine::Time::frameCount();
        const auto start = std::chrono::steady_clock::now();
        harness.Tap({270, 480});
        harness.StepUntil(
            [&] {
                const int frame = engine::Time::frameCount() - first;
                if (frame == 400) harness.Touch(0, engine::TouchPhase::Began, {270, 600});
                if (frame == 420) harness.Touch(0, engine::TouchPhase::Ended, {420, 600});
                pictures += engine::Graphics::lastFrameStats().screenDrawn ? 1 : 0;
                return std::filesystem::exists(file);
            },
            60 * 150);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += engine::Time::frameCount() - first;
        played += (engine::Time::frameCount() - first) / 60.0;
        MVGameSettings::set_main(nullptr);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / n;
    state.counters["pictures"] = pictures / n;
    state.counters["playedSeconds"] = played / n;
    state.counters["wallSeconds"] = wall / n;
    state.counters["realTime"] = wall > 0 ? played / wall : 0;
}
BENCHMARK(BM_WholeStage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
