// Records a well-played run of each stage of the route: the stage is played headless as the
// map starts it, a finger held where the best thing below the chain's head lies (a coin, then
// a free character or an item in reach), and the input is written in the --record format to
// tests/assets/input/route/<stage>-well.txt. Not one of the tests: run it by hand after a
// level changes, then check the replays (RouteReplayTest) and the route's thresholds.
//
//   build/default/tests/morvella_route_player [--gtest_filter=*S04]

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/input/InputRecording.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/objects/CollectionItem.h"
#include "stage/objects/CollectionItemStore.h"
#include "stage/objects/FallingItem.h"
#include "stage/states/IntoTheMouth_v2.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using State = GameMain::StateIs;

struct Target {
    engine::Vector3 at;
    float worth = 0;
};

// The best thing below the head that the chain can still reach, if any.
std::optional<engine::Vector3> Aim(engine::Vector3 head) {
    std::optional<Target> best;
    auto consider = [&](engine::Vector3 at, float weight) {
        const float below = head.y - at.y;
        const float aside = std::abs(at.x - head.x);
        if (below < 1.5f || below > 32 || aside > 0.7f * below + 2) return;
        const float worth = weight / (1 + below / 12);
        if (!best || worth > best->worth) best = Target{at, worth};
    };
    for (PeltoCharacter* c : engine::FindObjectsOfType<PeltoCharacter>())
        if (c->state() == PeltoCharacter::State::Free) consider(c->transform().position(), 1.0f);
    for (CollectionItem* coin : engine::FindObjectsOfType<CollectionItem>())
        consider(coin->transform().position(), 2.5f);
    for (FallingItem* item : engine::FindObjectsOfType<FallingItem>())
        if (!item->isGotten()) consider(item->transform().position(), 1.3f);
    if (!best) return std::nullopt;
    return best->at;
}

class RoutePlayer : public ::testing::TestWithParam<const char*> {};

TEST_P(RoutePlayer, PlaysTheStageWellAndWritesItsInput) {
    const std::string stage = GetParam();
    testing::Harness harness{
        {.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0}};
    MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
    ASSERT_NE(MVGameSettings::main(), nullptr);
    auto route = MVGameSettings::main()->waypointDataList();
    route->set_selected(route->GetWaypointData(stage));
    ASSERT_NE(route->selected(), nullptr);
    harness.Load("Main");
    harness.Step(1);
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    GameMain* main = GameMain::instance();
    ASSERT_NE(main, nullptr);

    const std::string file = std::string(MORVELLA_TEST_ASSETS) + "/input/route/" + stage + "-well.txt";
    engine::InputRecording::StartRecording(file);
    harness.Step(20);
    harness.Tap({270, 480});
    bool held = false;
    const float pressHeight = 300;
    for (int frame = 0; frame < 60 * 240 && main->currentStateIs() != State::IntoTheMouth; ++frame) {
        const MorvellaManager* chain = MorvellaManager::instance();
        const PeltoCharacter* head = chain ? chain->Underside() : nullptr;
        const engine::Camera* camera = engine::Camera::main();
        if (frame % 4 == 0 && head && camera && main->currentStateIs() != State::AlmostGround) {
            const std::optional<engine::Vector3> aim = Aim(head->transform().position());
            if (aim) {
                const float x = std::clamp(camera->WorldToScreenPoint(*aim).x, 4.0f, 536.0f);
                harness.Touch(0, held ? engine::TouchPhase::Moved : engine::TouchPhase::Began,
                              {std::round(x), pressHeight});
                held = true;
            } else if (held) {
                harness.Touch(0, engine::TouchPhase::Ended, {270, pressHeight});
                held = false;
            }
        } else if (held && main->currentStateIs() == State::AlmostGround) {
            harness.Touch(0, engine::TouchPhase::Ended, {270, pressHeight});
            held = false;
        }
        harness.Step();
    }
    EXPECT_EQ(main->currentStateIs(), State::IntoTheMouth);
    const int chain = MVRuntimeData::ConnectionCount();
    harness.Step(2);
    std::string why;
    EXPECT_TRUE(engine::InputRecording::StopRecording(&why)) << why;
    auto* ending = dynamic_cast<IntoTheMouth_v2*>(main->GetCurrentState()->stateObject.get());
    ASSERT_NE(ending, nullptr);
    harness.StepUntil([&] { return ending->totalScore() > 0; }, 60 * 30);
    const CollectionItemStore* coins = CollectionItemStore::instance();
    std::printf("%s: %d points (thresholds %d %d %d), %d in the chain, %d coins\n", stage.c_str(),
                ending->totalScore(), route->selected()->scoreAchievements()[0],
                route->selected()->scoreAchievements()[1], route->selected()->scoreAchievements()[2], chain,
                coins ? static_cast<int>(CollectionItemStore::instance()
                                             ->GetAndClearList()
                                             .value_or(std::vector<std::string>{})
                                             .size())
                      : 0);
    harness.Load("Main_Level");
    harness.Step(1);
    MVGameSettings::set_main(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Route, RoutePlayer,
                         ::testing::Values("S04", "S05", "S06", "S07", "S08", "S09", "S10"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace morvella
