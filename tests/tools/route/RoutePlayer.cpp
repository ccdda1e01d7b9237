// Records a well-played run of each stage of the route: the stage is played headless as the
// map starts it, a finger held where the best thing below the chain's head lies (the lake
// creature's head, a coin, a free character, standing as a figure or hanging as a ragdoll, or
// an item in reach; over the last stretch the middle), and the input is written in the --record format to
// tests/assets/input/route/<stage>-well.txt. Not one of the tests: run it by hand after a
// level changes, then check the replays (RouteReplayTest) and the route's thresholds.
//
//   [MORVELLA_ROUTE_PICTURES=DIR] build/default/tests/morvella_route_player [--gtest_filter=*S04]

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "stage/levels/AnimationCharacter.h"
#include "stage/levels/LevelSettings.h"
#include "stage/objects/CollectionItem.h"
#include "stage/objects/CollectionItemStore.h"
#include "stage/objects/FallingItem.h"
#include "stage/objects/Nessie.h"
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
    for (AnimationCharacter* figure : engine::FindObjectsOfType<AnimationCharacter>())
        consider(figure->transform().position(), 1.0f);
    for (CollectionItem* coin : engine::FindObjectsOfType<CollectionItem>())
        consider(coin->transform().position(), 1.5f);
    // The lake creature's head, until it has taken its three blows.
    for (Levels::Nessie* creature : engine::FindObjectsOfType<Levels::Nessie>())
        if (engine::Transform* at =
                creature->damageLevel() < 3 ? creature->transform().Find("Head") : nullptr)
            consider(at->position(), 6.0f);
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
    const float bottom = route->selected()->levelSettings()->bottomPosition();
    // With MORVELLA_ROUTE_PICTURES=DIR, the run's start, middle and mouth are saved there as
    // <stage>-start.png, -middle.png and -mouth.png, to be looked at.
    const char* pictures = std::getenv("MORVELLA_ROUTE_PICTURES");
    auto picture = [&](const char* when) {
        if (pictures) harness.SavePicture(std::string(pictures) + "/" + stage + "-" + when + ".png");
    };
    bool middle = false;
    for (int frame = 0; frame < 60 * 240 && main->currentStateIs() != State::IntoTheMouth; ++frame) {
        const MorvellaManager* chain = MorvellaManager::instance();
        const PeltoCharacter* head = chain ? chain->Underside() : nullptr;
        const engine::Camera* camera = engine::Camera::main();
        if (frame == 120) picture("start");
        if (!middle && head && head->transform().position().y < bottom / 2) {
            middle = true;
            picture("middle");
        }
        if (frame % 4 == 0 && head && camera && main->currentStateIs() != State::AlmostGround) {
            std::optional<engine::Vector3> aim = Aim(head->transform().position());
            // The last stretch is played down the middle, so the chain hangs straight and the
            // camera, which frames the chain, stops over the giant's mouth.
            if (head->transform().position().y < bottom + 150)
                aim = engine::Vector3{0, head->transform().position().y - 10, 0};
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
    const PeltoCharacter* last =
        MorvellaManager::instance() ? MorvellaManager::instance()->Underside() : nullptr;
    ASSERT_EQ(main->currentStateIs(), State::IntoTheMouth)
        << "head at " << (last ? last->transform().position().x : 0) << ", "
        << (last ? last->transform().position().y : 0);
    const int chain = MVRuntimeData::ConnectionCount();
    harness.Step(2);
    picture("mouth");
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
