// The first stage played headless: the start tap, the fall through the sky layers into the
// mouth state, slow motion and pause; a boosted chain steered through a hula hoop climbs the
// combo; the same locked level played twice gives the same head positions at every step; and
// a stage never finished stops for its tutorials.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "FirstStage.h"
#include "chain/MVControllerBase.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/RNGStateStack.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/save/PlayerSaveData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/MainSceneMaster.h"
#include "stage/objects/HuraHoops.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/scoring/HoopComboScore.h"
#include "stage/scoring/ScoreData.h"
#include "support/Harness.h"
#include "ui/MainSceneUI.h"
#include "ui/TutorialUIManager.h"

namespace morvella {
namespace {

using State = GameMain::StateIs;

class StageFlowTest : public ::testing::Test {
protected:
    void SetUp() override { testing::SelectFirstStage(); }
    void TearDown() override { testing::EndStage(*harness); }
    GameMain* StartStage() {
        harness->Load("Main");
        GameMain* main = GameMain::instance();
        if (main)
            main->GetObservableToChangeState()
                .Subscribe([this](State s) { states.push_back(s); })
                .AddTo(main);
        harness->Step(1);
        harness->Load("Main_Level", engine::LoadSceneMode::Additive);
        harness->Step(1);
        return main;
    }
    engine::Vector3 HeadPosition() const {
        const MorvellaManager* chain = MorvellaManager::instance();
        const PeltoCharacter* head = chain ? chain->Underside() : nullptr;
        return head ? head->transform().position() : engine::Vector3{};
    }
    std::unique_ptr<testing::Harness> harness = NewHarness();
    static std::unique_ptr<testing::Harness> NewHarness() {
        return std::make_unique<testing::Harness>(
            testing::HarnessOptions{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0});
    }
    std::vector<State> states;
};

TEST_F(StageFlowTest, TheFirstStageFallsThroughTheSkyLayersIntoTheMouth) {
    GameMain* main = StartStage();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->currentStateIs(), State::PickedUp);
    ASSERT_NE(main->initialCharacter(), nullptr);
    harness->Step(30);
    EXPECT_NEAR(main->initialCharacter()->transform().position().y, 6, 1.5f) << "hanging until the tap";

    harness->Tap({270, 480});
    ASSERT_TRUE(harness->StepUntil([&] { return main->currentStateIs() == State::InAir; }, 30));

    // A pause in the air stands the run still; unpausing gives the full speed back.
    harness->Step(30);
    main->Pause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1e-8f);
    harness->Step(10);
    main->Unpause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

    bool sawSlowMotion = false;
    const bool ended = harness->StepUntil(
        [&] {
            if (main->currentStateIs() == State::AlmostGround && !sawSlowMotion) {
                sawSlowMotion = true;
                EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
                EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.1f * GameMain::BaseFixedStep);
            }
            return main->currentStateIs() == State::IntoTheMouth;
        },
        60 * 120);
    ASSERT_TRUE(ended) << "head at y " << HeadPosition().y << ", state "
                       << static_cast<int>(main->currentStateIs());
    EXPECT_TRUE(sawSlowMotion);
    EXPECT_EQ(states, (std::vector<State>{State::PickedUp, State::InAir, State::CitySky, State::NearGround,
                                          State::AlmostGround, State::IntoTheMouth}));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), GameMain::BaseFixedStep);
    EXPECT_GT(MVRuntimeData::ConnectionCount(), 1) << "free characters joined on the way";
}

// A finger held over the first hula hoop below steers the head under it; a downward flick
// some way above it boosts the chain, which flies through while boosting: the pass counts on
// the hoop combo and scores its first entry.
TEST_F(StageFlowTest, ABoostedChainSteeredThroughAHulaHoopClimbsTheCombo) {
    GameMain* main = StartStage();
    ASSERT_NE(main, nullptr);
    MainSceneMaster* master = MainSceneMaster::instance();
    ASSERT_NE(master, nullptr);
    HoopComboScore* combo = master->hoopComboScore();
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(BaseScoreStore::instance(), nullptr);
    std::vector<const ScoreData*> scored;
    auto subscription = BaseScoreStore::instance()->GetObservableOnAdd().Subscribe(
        [&](const std::shared_ptr<const ScoreData>& data) { scored.push_back(data.get()); });
    harness->Tap({270, 480});

    using Levels::HuraHoops::HuraHoopModel;
    bool flicked = false, boostedAtThePass = false;
    const bool passed = harness->StepUntil(
        [&] {
            const PeltoCharacter* head =
                MorvellaManager::instance() ? MorvellaManager::instance()->Underside() : nullptr;
            const engine::Camera* camera = engine::Camera::main();
            if (!head || !camera) return false;
            const engine::Vector3 at = head->transform().position();
            const HuraHoopModel* hoop = nullptr;
            for (HuraHoopModel* h : engine::FindObjectsOfType<HuraHoopModel>())
                if (h->transform().position().y < at.y + 2 &&
                    (!hoop || h->transform().position().y > hoop->transform().position().y))
                    hoop = h;
            if (!hoop) return false;
            const engine::Vector3 target = hoop->transform().position();
            const float x = std::clamp(std::round(camera->WorldToScreenPoint(target).x), 4.0f, 536.0f);
            if (!flicked && at.y - target.y < 30) {
                // A quick stroke down the screen, then the finger goes back to steering.
                harness->Touch(0, engine::TouchPhase::Ended, {x, 300});
                harness->Touch(1, engine::TouchPhase::Began, {x, 800});
                for (int i = 1; i <= 5; ++i) {
                    harness->Step();
                    harness->Touch(1, i == 5 ? engine::TouchPhase::Ended : engine::TouchPhase::Moved,
                                   {x, 800 - 40.0f * i});
                }
                flicked = true;
                harness->Touch(0, engine::TouchPhase::Began, {x, 300});
            } else {
                harness->Touch(0, engine::TouchPhase::Moved, {x, 300});
            }
            if (combo->comboCount() > 0) {
                boostedAtThePass = master->playerController() && master->playerController()->isBoost();
                return true;
            }
            return main->currentStateIs() == State::AlmostGround;
        },
        60 * 60);
    subscription.Dispose();
    ASSERT_TRUE(passed);
    ASSERT_TRUE(flicked) << "a hula hoop came below the head";
    ASSERT_GT(combo->comboCount(), 0) << "the boosted pass counts on the combo";
    EXPECT_TRUE(boostedAtThePass);
    const auto first = ScoreData::Find(combo->comboScores().front().scoreKey);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(std::find(scored.begin(), scored.end(), first.get()), scored.end())
        << combo->comboScores().front().scoreKey << " scored";
}

TEST_F(StageFlowTest, ALockedLevelPlayedTwiceWithTheSameInputGivesTheSameHeadPositions) {
    std::vector<std::vector<engine::Vector3>> runs;
    for (engine::Random::State before :
         {engine::Random::State{1, 2, 3, 4}, engine::Random::State{77, 5, 13, 8}}) {
        engine::Random::set_state(before);
        for (int i = 0; i < 17; ++i) (void)engine::Random::value();  // other draws in between
        states.clear();
        GameMain* main = StartStage();
        ASSERT_NE(main, nullptr);
        harness->Tap({270, 480});
        std::vector<engine::Vector3> positions;
        for (int frame = 0; frame < 600; ++frame) {
            if (frame == 120) harness->Touch(0, engine::TouchPhase::Began, {400, 600});
            if (frame == 180) harness->Touch(0, engine::TouchPhase::Ended, {400, 600});
            harness->Step();
            positions.push_back(HeadPosition());
        }
        runs.push_back(std::move(positions));
        // The next play starts in a fresh engine, as a new run of the game would.
        harness->Load("Main_Level");
        harness->Step(1);
        harness.reset();
        harness = NewHarness();
        testing::SelectFirstStage();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        ASSERT_EQ(runs[0][i], runs[1][i]) << "step " << i;
    }
}

}  // namespace
}  // namespace morvella

namespace morvella {
namespace {

// As the stage card leaves it: a record of S01 that was never finished. The move tutorial near
// the top stops the stage before the first tap and shows its panel over the HUD; the stage goes
// on once its Close is clicked, and every later tutorial of the run is closed the same way.
// Once the stage has been finished, a second run is never paused.
TEST_F(StageFlowTest, ANeverFinishedStagePausesForItsTutorialsAndAFinishedOneDoesNot) {
    auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    save->set_canShowTutorial(false);
    save->stageSaveDataList().AddStageSaveData("S01");
    ASSERT_EQ(save->stageSaveDataList().GetStageSaveData("S01")->playCount(), 0);

    GameMain* main = StartStage();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(MainSceneUI::instance(), nullptr);
    ASSERT_NE(MainSceneUI::instance()->tutorial(), nullptr) << "the HUD holds the panels";
    engine::SceneObject* panels = engine::FindObject("HUD/Tutorials");
    ASSERT_NE(panels, nullptr);
    auto showing = [&]() -> engine::Transform* {
        for (engine::Transform* panel : panels->transform().children()) {
            engine::Transform* root = panel->Find("Root");
            if (root && root->sceneObject()->activeInHierarchy()) return panel;
        }
        return nullptr;
    };

    ASSERT_TRUE(harness->StepUntil([&] { return main->isPaused(); }, 120))
        << "the move tutorial stops the stage";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), GameMain::PausedTimeScale);
    harness->Step(30);
    ASSERT_NE(showing(), nullptr);
    EXPECT_EQ(showing()->sceneObject()->name(), "TutorialMove");

    std::vector<std::string> closed;
    bool tapped = false;
    const bool ended = harness->StepUntil(
        [&] {
            if (engine::Transform* panel = showing(); panel && main->isPaused()) {
                harness->Step(30);  // the panel's way in
                engine::Transform* button = panel->Find("Root/Panel/Close");
                auto* close = button ? button->sceneObject()->GetComponent<engine::Button>() : nullptr;
                if (!close) return true;
                close->onClick().Invoke();
                closed.push_back(panel->sceneObject()->name());
            } else if (!tapped && !main->isPaused()) {
                harness->Tap({270, 480});
                tapped = true;
            }
            return main->currentStateIs() == State::IntoTheMouth;
        },
        60 * 150);
    ASSERT_TRUE(ended) << "state " << static_cast<int>(main->currentStateIs()) << ", " << closed.size()
                       << " closed, paused " << main->isPaused();
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed.front(), "TutorialMove");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    testing::EndStage(*harness);

    save->stageSaveDataList().GetStageSaveData("S01")->set_playCount(1);
    main = StartStage();
    ASSERT_NE(main, nullptr);
    harness->Tap({270, 480});
    bool paused = false;
    const bool endedAgain = harness->StepUntil(
        [&] {
            paused |= main->isPaused();
            return main->currentStateIs() == State::IntoTheMouth;
        },
        60 * 150);
    ASSERT_TRUE(endedAgain);
    EXPECT_FALSE(paused) << "a finished stage shows no tutorial";
}

}  // namespace
}  // namespace morvella
