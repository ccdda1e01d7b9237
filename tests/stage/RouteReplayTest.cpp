// Each stage of the route played headless from its two recorded inputs, as the map starts it:
// one that plays it well (tests/assets/input/route/<stage>-well.txt, written by
// morvella_route_player) and one that only taps once. Both reach the mouth and are scored;
// when the camera stops, the giant's mouth is in view; the well-played run earns the third
// star, the single tap stays below it and below the well-played score.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FirstStage.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/settings/MVGameSettings.h"
#include "engine/input/InputRecording.h"
#include "engine/render/Render.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/objects/CollectionItemStore.h"
#include "stage/objects/Elite.h"
#include "stage/states/IntoTheMouth_v2.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using State = GameMain::StateIs;

// Empty when the giant's mouth lies inside the camera's view; else where both are.
std::string MouthOutOfView() {
    // A missing face, mouth or renderer ends as a null further down the chain, and the single
    // check below turns it into a message. A broken scene therefore fails the test with text and
    // not with a crash.
    const engine::Camera* camera = engine::Camera::main();
    Elite* face = Elite::instance();
    engine::Transform* mouth = face ? face->transform().Find("Head/Mouth") : nullptr;
    auto* renderer = mouth ? mouth->sceneObject()->GetComponent<engine::Renderer>() : nullptr;
    engine::Rect bounds;
    if (!camera || !renderer || !renderer->TryGetBounds(bounds)) return "no camera or mouth";
    const engine::Rect view = MVGlobalExtensions::E_GetOrthographicRect(camera);
    // The whole mouth has to fit: a mouth half inside the view counts as out, while one that
    // touches an edge exactly still passes.
    if (bounds.xMin() >= view.xMin() && bounds.xMax() <= view.xMax() && bounds.yMin() >= view.yMin() &&
        bounds.yMax() <= view.yMax())
        return "";
    auto describe = [](const engine::Rect& r) {
        return "x " + std::to_string(r.xMin()) + ".." + std::to_string(r.xMax()) + ", y " +
               std::to_string(r.yMin()) + ".." + std::to_string(r.yMax());
    };
    return "view " + describe(view) + ", mouth " + describe(bounds);
}

// The defaults describe a run that failed early. A camera that is not seen to stop leaves "never
// stopped" in place, which differs from the empty string the test expects.
struct Play {
    bool reachedTheMouth = false;
    std::string mouthOutOfView = "never stopped";  // when the camera stopped
    int score = 0;
    int stars = 0;
    int coins = 0;
    float seconds = 0;  // from the tap to the mouth
};

// Plays one stage from start to score in its own harness, so two calls in one test do not share a
// scene. The expectations here do not end the test. Each null that would be dereferenced later
// returns the partly filled run instead.
Play Replay(const std::string& stage, const std::string& input) {
    Play run;
    testing::Harness harness{
        {.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0}};
    testing::SelectFirstStage();
    auto route = MVGameSettings::main()->waypointDataList();
    auto waypoint = route->GetWaypointData(stage);
    EXPECT_NE(waypoint, nullptr);
    if (!waypoint) return run;
    route->set_selected(waypoint);
    engine::InputRecording recording;
    std::string why;
    EXPECT_TRUE(engine::InputRecording::TryLoad(std::string(MORVELLA_TEST_ASSETS) + "/input/route/" + input,
                                                recording, &why))
        << why;
    GameMain* main = testing::LoadStage(harness);
    EXPECT_NE(main, nullptr);
    if (!main) return run;
    // Replay begins after the stage is loaded, directly before the counted frames.
    engine::InputRecording::StartReplay(std::move(recording));

    int frames = 0, tapped = -1;
    bool stopped = false;
    // The cap is 14400 frames, or 240 s at 60 frames a second. A run that stalls leaves the loop
    // there and is reported as not having reached the mouth.
    while (frames < 60 * 240 && main->currentStateIs() != State::IntoTheMouth) {
        if (tapped < 0 && main->currentStateIs() != State::PickedUp) tapped = frames;
        // The state is read before each step and the flag latches, so the view is measured once,
        // on the first frame found in this state, before the giant or camera can move further.
        if (!stopped && main->currentStateIs() == State::AlmostGround) {
            stopped = true;
            run.mouthOutOfView = MouthOutOfView();
        }
        harness.Step();
        ++frames;
    }
    run.reachedTheMouth = main->currentStateIs() == State::IntoTheMouth;
    // With the tap seen at frame 60 and the mouth at frame 1860, this gives 1800 / 60 = 30 s.
    run.seconds = static_cast<float>(frames - tapped) / 60.0f;
    auto* ending = dynamic_cast<IntoTheMouth_v2*>(main->GetCurrentState()->stateObject.get());
    EXPECT_NE(ending, nullptr);
    if (run.reachedTheMouth && ending) {
        // The total is still zero when the state begins, so up to 30 s more are stepped until it
        // has been counted.
        harness.StepUntil([&] { return ending->totalScore() > 0; }, 60 * 30);
        run.score = ending->totalScore();
        run.stars = waypoint->GetScoreAchievedIndex(run.score);
        // The list is emptied by reading it, so it is taken once. The coins are printed but not
        // checked.
        if (CollectionItemStore* store = CollectionItemStore::instance())
            run.coins =
                static_cast<int>(store->GetAndClearList().value_or(std::vector<std::string>{}).size());
    }
    testing::EndStage(harness);
    // The settings are global and the next replay in the same test sets up its own.
    MVGameSettings::set_main(nullptr);
    return run;
}

class RouteReplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RouteReplayTest, AWellPlayedRunEarnsTheThirdStarAndOneTapDoesNot) {
    const std::string stage = GetParam();
    const Play well = Replay(stage, stage + "-well.txt");
    const Play tap = Replay(stage, stage + "-tap.txt");
    // Printed before the assertions, so the numbers are there even for a run that fails them.
    std::printf(
        "%s well-played: %d points, %d stars, %d coins, %.1f s; one tap: %d points, %d stars, "
        "%d coins, %.1f s\n",
        stage.c_str(), well.score, well.stars, well.coins, well.seconds, tap.score, tap.stars, tap.coins,
        tap.seconds);
    // These two stop the test, because a run that did not arrive has a score of zero and comparing
    // it would say nothing.
    ASSERT_TRUE(well.reachedTheMouth);
    ASSERT_TRUE(tap.reachedTheMouth);
    EXPECT_EQ(well.mouthOutOfView, "");
    EXPECT_EQ(tap.mouthOutOfView, "");
    EXPECT_EQ(well.stars, 3) << well.score << " points";
    EXPECT_LT(tap.stars, 3) << tap.score << " points";
    EXPECT_LT(tap.score, well.score);
}

// The stage name selects the waypoint and both recordings, S04 reading S04-well.txt and
// S04-tap.txt, and it also names the test case.
INSTANTIATE_TEST_SUITE_P(Route, RouteReplayTest,
                         ::testing::Values("S04", "S05", "S06", "S07", "S08", "S09", "S10"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace morvella
