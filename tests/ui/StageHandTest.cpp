// The pointing hand on the first stage of the game's own content: armed when the stage waits
// for its start tap, shown 2 s of game time later, hidden by the tap; and the stage's start UI.

#include <gtest/gtest.h>

#include "stage/FirstStage.h"
#include "ui/MainSceneUI.h"

namespace morvella::testing {
namespace {

using State = GameMain::StateIs;

class StageHandTest : public ::testing::Test {
protected:
    StageHandTest() : harness({.assetFolder = MORVELLA_GAME_ASSETS}) {}
    void TearDown() override { EndStage(harness); }

    Harness harness;
};

TEST_F(StageHandTest, TheHandShowsTwoSecondsAfterTheStageWaitsAndGoesAtTheTap) {
    SelectFirstStage();
    GameMain* main = LoadStage(harness);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(harness.StepUntil([&] { return main->currentStateIs() == State::PickedUp; }, 30));
    HandArrowController* hand = MainSceneUI::instance()->handArrow();
    ASSERT_NE(hand, nullptr) << "the HUD holds the hand";
    EXPECT_TRUE(hand->willDisplay());
    harness.Step(115);
    EXPECT_FALSE(hand->isShown()) << "not before 2 s";
    harness.Step(10);
    EXPECT_TRUE(hand->isShown());
    EXPECT_TRUE(hand->sceneObject()->activeInHierarchy());

    harness.Tap({270, 480});
    ASSERT_TRUE(harness.StepUntil([&] { return main->currentStateIs() == State::InAir; }, 30));
    EXPECT_TRUE(harness.StepUntil([&] { return !hand->sceneObject()->activeSelf(); }, 60))
        << "the tap hides it with its animation";
    EXPECT_FALSE(hand->isShown());
    EXPECT_NE(main->startUIController(), nullptr) << "the stage holds its start UI";
}

TEST_F(StageHandTest, ATapBeforeTheHandShowsCancelsIt) {
    SelectFirstStage();
    GameMain* main = LoadStage(harness);
    ASSERT_TRUE(harness.StepUntil([&] { return main->currentStateIs() == State::PickedUp; }, 30));
    HandArrowController* hand = MainSceneUI::instance()->handArrow();
    harness.Step(30);
    harness.Tap({270, 480});
    harness.Step(180);
    EXPECT_FALSE(hand->isShown()) << "cancelled before its 2 s";
    EXPECT_FALSE(hand->sceneObject()->activeSelf());
}

}  // namespace
}  // namespace morvella::testing
