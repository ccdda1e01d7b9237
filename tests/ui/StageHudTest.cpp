// The stage HUD: the header's coin and people counts, the photo flash on real time, and, on the
// game's own stage, the pause button's flow and the header leaving near the ground.

#include <gtest/gtest.h>

#include <string>

#include "../stage/FirstStage.h"
#include "audio/AudioListenerPositionUpdater.h"
#include "audio/GlobalAudioListener.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/save/SaveDataStream.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "stage/ending/GameScreenshot.h"
#include "support/Harness.h"
#include "ui/MainSceneComboUI.h"
#include "ui/MainSceneHeaderMenu.h"
#include "ui/MainScenePhotoMenu.h"
#include "ui/MainSceneUI.h"
#include "ui/forms/MainSceneFormProvider.h"

namespace morvella::testing {
namespace {

// Drives the stage HUD on a small scene of its own and on the game's first stage. The tests raise
// the run's events, press buttons or call HUD components directly, then read labels, animators,
// groups and images back. The connection count and the time scale are global state, so a test that
// changes them relies on the fixture to put them back. A saved record has to be filled before the
// HUD loads, because the header takes its coin total at the start, and the count has to be set
// before a connection event is raised.
const std::string kFormsAssets = MORVELLA_TEST_ASSETS "/forms";

// Takes the text from the display's child object "Label". There is no check on the way, so it is
// only for displays that have such a child with a Text on it.
std::string LabelOf(engine::Component* display) {
    return display->transform().Find("Label")->sceneObject()->GetComponent<engine::Text>()->text();
}

class StageHudTest : public ::testing::Test {
protected:
    StageHudTest() : harness({.assetFolder = kFormsAssets}) {}
    // The time scale and the connection count are static and outlive the harness. Left at 0.1 or
    // 0.5, the time scale would slow whichever test runs next in the same process.
    ~StageHudTest() override {
        engine::Time::set_timeScale(1);
        MVRuntimeData::set_ConnectionCount(0);
    }

    // Returns void because the ASSERT macros return from the function they stand in. A failed one
    // leaves this helper, not the test that called it.
    void LoadHud() {
        // These assets carry no save key: the header reads a record in memory.
        harness.ExpectErrors("the save store's settings are missing");
        harness.Load("Hud");
        harness.Step(1);
        ui = MainSceneUI::instance();
        ASSERT_NE(ui, nullptr);
        header = dynamic_cast<MainSceneHeaderMenu*>(ui->headerMenu());
        ASSERT_NE(header, nullptr);
    }
    // The event carries no character, so the displays can only learn the number from the runtime
    // data. That is why the count is set first; raised the other way round, they would show the
    // previous one.
    static void Join(int count) {
        MVRuntimeData::set_ConnectionCount(count);
        MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    }
    static void Leave(int count) {
        MVRuntimeData::set_ConnectionCount(count);
        MVRuntimeEvents::OnDisconnectCharacter().Invoke(nullptr);
    }

    Harness harness;
    MainSceneUI* ui = nullptr;
    MainSceneHeaderMenu* header = nullptr;
};

TEST_F(StageHudTest, TheCoinCountCarriesOnFromTheSavedTotal) {
    auto& stages = SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList();
    stages.AddStageSaveData("S01");
    stages.AddStageSaveData("S02");
    // Odd numbers go to S01 (18 flags) and even ones to S02 (19), so 37 is reached only if the
    // header adds up both stages. Each flag has its own name, so none is a duplicate.
    for (int i = 0; i < 37; ++i)
        stages.GetStageSaveData(i % 2 ? "S01" : "S02")
            ->collection()
            .AddCollectionFlag("c" + std::to_string(i));
    LoadHud();
    EXPECT_EQ(header->coinNum(), 37);
    EXPECT_EQ(LabelOf(header->coinNumDisplay()), "37") << "shown at the start";
    // The record is not touched here: the header adds one to its own count for each pickup event,
    // 37 to 38.
    MVRuntimeEvents::OnGetCollectionItem().Invoke(nullptr);
    EXPECT_EQ(header->coinNum(), 38);
    EXPECT_EQ(LabelOf(header->coinNumDisplay()), "38");
}

TEST_F(StageHudTest, PeopleBelowTheThresholdLeaveTheDisplayAndOnlyJoinsReachMidScreen) {
    LoadHud();
    MainScenePeopleDisplay* bar = header->peopleNumDisplay();
    MainScenePeopleDisplay* middle = header->middleScreenPeopleNumDisplay();
    ASSERT_NE(middle, nullptr);
    struct Case {
        bool join;
        int count;
        const char* bar;
        const char* middle;
    };
    // The rows run in order on one HUD and each starts from the labels the last one left. After
    // the join to 4 both show 4; the loss to 3 changes the bar alone, and the loss to 2 changes
    // neither.
    const Case cases[] = {
        {true, 2, "-", "2"},                                              // the bar ignores fewer than 3
        {true, 3, "3", "3"},  {true, 4, "4", "4"}, {false, 3, "3", "4"},  // a loss is shown on the bar only
        {false, 2, "3", "4"},  // below the threshold again: unchanged
    };
    for (const Case& c : cases) {
        c.join ? Join(c.count) : Leave(c.count);
        EXPECT_EQ(LabelOf(bar), c.bar) << (c.join ? "join to " : "loss to ") << c.count;
        EXPECT_EQ(LabelOf(middle), c.middle) << (c.join ? "join to " : "loss to ") << c.count;
    }
}

TEST_F(StageHudTest, ADestroyedHeaderIsSkippedByTheRunEvents) {
    LoadHud();
    // The events are static and outlive the header, so its listeners must cope with its absence.
    // From here on the header pointer refers to a destroyed object and is not read again.
    engine::Destroy(header->sceneObject());
    harness.Step(1);
    MVRuntimeEvents::OnGetCollectionItem().Invoke(nullptr);
    Join(5);
    SUCCEED() << "no call reached the destroyed bar";
}

TEST_F(StageHudTest, ThePhotoFlashFadesOnRealTime) {
    LoadHud();
    engine::Image* flash = ui->photoFlashImage();
    ASSERT_NE(flash, nullptr);
    // At a tenth of the speed, the 31 frames stepped below are about 0.05 s of game time. A flash
    // that ran on game time would hardly have begun to fade by then.
    engine::Time::set_timeScale(0.1f);
    ui->StartPhotoFlash(0.5f);
    EXPECT_TRUE(ui->isDuringPhotoFlash());
    EXPECT_TRUE(flash->sceneObject()->activeSelf());
    ui->StartPhotoFlash(5.0f);  // ignored while one runs
    // 15 frames of 1/60 s are 0.25 s, half of the 0.5 s flash, so alpha has gone from 1 to about
    // 0.5.
    harness.Step(15, 1.0 / 60);
    EXPECT_TRUE(ui->isDuringPhotoFlash());
    EXPECT_NEAR(flash->color().a, 0.5f, 0.05f) << "half of 0.5 s of real time";
    EXPECT_EQ(flash->color().r, 1.0f) << "the colour keeps its red, green and blue";
    // Now 31 frames or about 0.52 s in all, just past the first request's 0.5 s. Had the 5 s
    // request been taken up, the flash would still be running.
    harness.Step(16, 1.0 / 60);
    EXPECT_FALSE(ui->isDuringPhotoFlash()) << "a second request did not lengthen it";
    EXPECT_FALSE(flash->sceneObject()->activeSelf());

    ui->StartPhotoFlash(0.5f);
    EXPECT_TRUE(ui->isDuringPhotoFlash()) << "a new flash once the last has ended";
    harness.Step(40, 1.0 / 60);
    EXPECT_FALSE(ui->isDuringPhotoFlash());
}

TEST_F(StageHudTest, AFlashOfNoTimeEndsAtOnce) {
    LoadHud();
    // No frame is stepped between the request and the checks, so a zero or negative duration has
    // to end within the call itself and leave the image off.
    for (float duration : {0.0f, -1.0f}) {
        ui->StartPhotoFlash(duration);
        EXPECT_FALSE(ui->isDuringPhotoFlash()) << duration;
        EXPECT_FALSE(ui->photoFlashImage()->sceneObject()->activeSelf()) << duration;
    }
}

TEST_F(StageHudTest, CombosWithinTheIntervalShowTheScreenEffectOnce) {
    LoadHud();
    BaseMainSceneComboUI* combo = ui->comboUI();
    ASSERT_NE(combo, nullptr);
    auto* effect = engine::FindObject("ComboFlash")->GetComponent<engine::Animator>();
    auto* counter = combo->sceneObject()->GetComponent<engine::Animator>();
    // At half speed real and game time differ: 0.1 s of real time is 0.05 s for the interval, and
    // 0.1 + 0.15 s is 0.125 s.
    engine::Time::set_timeScale(0.5f);
    struct Case {
        int level, count, score;
        double realSecondsAfter;  // before the next combo
        int effectLevel, countLevel;
        const char* label;
    };
    const Case cases[] = {
        {0, 1, 10, 0.1, 1, 1, "10"},   // the first always shows
        {1, 2, 30, 0.15, 1, 2, "30"},  // 0.05 s of game time later: no screen effect
        {2, 3, 60, 0.0, 3, 3, "60"},   // 0.125 s after the first: shown again
    };
    // The second combo moves the counter to level 2 while the screen effect stays at 1, which
    // shows that only the screen effect is held back by the interval. Both levels are the combo's
    // level plus one when shown.
    for (const Case& c : cases) {
        combo->ShowComboEffect(c.level, c.count, c.score);
        EXPECT_EQ(effect->GetInteger("Level"), c.effectLevel) << "combo " << c.count;
        EXPECT_EQ(counter->GetInteger("Level"), c.countLevel) << "combo " << c.count;
        EXPECT_EQ(LabelOf(combo), c.label) << "the score is shown";
        // Adding 0.5 rounds to the nearest frame: 0.15 s gives 9 frames even if the product falls
        // a little below 9, where a plain cast would give 8.
        if (c.realSecondsAfter > 0) harness.Step(static_cast<int>(c.realSecondsAfter * 60 + 0.5), 1.0 / 60);
    }
}

TEST_F(StageHudTest, ThePhotoButtonComesBackOnlyWhilePhotosRemain) {
    LoadHud();
    auto* menu = engine::FindObject("PhotoMenu")->GetComponent<MainScenePhotoMenu>();
    GameScreenshot* photos = GameScreenshot::instance();
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(menu->photoCountText()->text(), "2") << "the photos left, at the start";
    struct Case {
        const char* during;  // the count right after the press
        bool onAfter;        // the button once the photo is in
        std::size_t pictures;
    };
    // Two photos to start with. The first press leaves 1 and the button returns; the second leaves
    // 0 and the button stays off, though its picture is still stored.
    const Case cases[] = {{"1", true, 1}, {"0", false, 2}};
    for (const Case& c : cases) {
        menu->photoButton()->onClick().Invoke();
        EXPECT_FALSE(menu->group()->interactable()) << "off while the photo is taken";
        EXPECT_EQ(menu->photoCountText()->text(), c.during) << "read right after the request";
        ASSERT_TRUE(harness.StepUntil([&] { return !photos->isTaking(); }, 120));
        EXPECT_EQ(menu->group()->interactable(), c.onAfter) << c.during << " left";
        EXPECT_EQ(photos->screenshots().size(), c.pictures);
    }
    // The last photo left the group off, so it is turned on by hand to see the handler turn it off
    // again. The 60 frames give a late callback time to turn it back on, which must not happen.
    menu->group()->set_interactable(true);
    menu->OnClickedPhotoButton();  // none left: the store refuses and never calls back
    harness.Step(60);
    EXPECT_FALSE(menu->group()->interactable()) << "a refused photo leaves the bar off";
    EXPECT_EQ(menu->photoCountText()->text(), "0");
    EXPECT_EQ(photos->screenshots().size(), 2u);
}

TEST_F(StageHudTest, TheListenerFollowsItsTargetAndGoesBackToTheOriginAfter) {
    LoadHud();
    GlobalAudioListener* listener = GlobalAudioListener::instance();
    ASSERT_NE(listener, nullptr);
    engine::Transform& target = engine::FindObject("Target")->transform();
    harness.Step(1);
    EXPECT_EQ(listener->transform().position(), (engine::Vector3{3, 4, 0}));
    target.set_position({-1, 7, 0});
    harness.Step(1);
    EXPECT_EQ(listener->transform().position(), (engine::Vector3{-1, 7, 0})) << "each frame";
    // The target still stands at (-1, 7, 0), so the listener must be sent back to the origin
    // rather than merely left at its last place.
    engine::Destroy(engine::FindObject("Follower"));
    harness.Step(1);
    EXPECT_EQ(listener->transform().position(), (engine::Vector3{0, 0, 0}));
}

// Runs on the game's own assets, so the pause form and the stage's states are the real ones. The
// stage is ended in TearDown, while the harness member still exists.
class StageHudOnStageTest : public ::testing::Test {
protected:
    StageHudOnStageTest() : harness({.assetFolder = MORVELLA_GAME_ASSETS}) {}
    void TearDown() override { EndStage(harness); }

    Harness harness;
};

TEST_F(StageHudOnStageTest, ThePauseButtonPausesUntilTheDialogHasHidden) {
    SelectFirstStage();
    GameMain* main = LoadStage(harness);
    ASSERT_NE(main, nullptr);
    MainSceneUI* ui = MainSceneUI::instance();
    MainSceneHeaderMenu* header = dynamic_cast<MainSceneHeaderMenu*>(ui->headerMenu());
    ASSERT_NE(header, nullptr) << "the stage holds its header";
    ASSERT_NE(header->pauseButton(), nullptr);
    PauseForm* pause = MainSceneFormProvider::instance()->pauseForm();
    ASSERT_NE(pause, nullptr);
    harness.Step(30);

    header->pauseButton()->onClick().Invoke();
    EXPECT_TRUE(main->isPaused());
    EXPECT_FALSE(header->group()->interactable());
    EXPECT_FALSE(ui->nonDrawingGraphicToInput()->raycastTarget()) << "the play area takes no taps";
    const int shows = pause->showCount();
    EXPECT_EQ(shows, 1);

    // Invoking the event directly goes past the group's interactable flag, so the handler itself
    // has to ignore a press during a pause.
    header->pauseButton()->onClick().Invoke();  // while paused: nothing
    harness.Step(60);
    EXPECT_EQ(pause->showCount(), shows) << "one dialog only";

    // Closing does not unpause at once. The pause lasts until the dialog has finished hiding,
    // hence the wait of up to 240 frames before the controls are checked.
    pause->OnClickedCloseButton();
    ASSERT_TRUE(harness.StepUntil([&] { return !main->isPaused(); }, 240));
    EXPECT_TRUE(header->group()->interactable());
    EXPECT_TRUE(ui->nonDrawingGraphicToInput()->raycastTarget());
}

TEST_F(StageHudOnStageTest, NearTheGroundTheHeaderHidesAndItsControlsGoOff) {
    SelectFirstStage();
    GameMain* main = LoadStage(harness);
    ASSERT_NE(main, nullptr);
    MainSceneHeaderMenu* header = dynamic_cast<MainSceneHeaderMenu*>(MainSceneUI::instance()->headerMenu());
    harness.Step(30);
    EXPECT_TRUE(header->group()->interactable());
    EXPECT_GT(header->group()->alpha(), 0.9f) << "shown at the start";
    // The state is set by hand to spare the whole fall. The 30 frames that follow give the header
    // time to fade out.
    main->ChangeState(GameMain::StateIs::AlmostGround);
    harness.Step(30);
    EXPECT_FALSE(header->group()->interactable());
    EXPECT_LT(header->group()->alpha(), 0.05f);
}

}  // namespace
}  // namespace morvella::testing
