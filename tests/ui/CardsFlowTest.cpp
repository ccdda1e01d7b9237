// The road of one stage on the game's own content with taps: title -> map -> the stage card's
// Play (the stage starts once its record is ready) -> "Main" -> the result card's notices ->
// its exit -> "Interlude" -> "Map"; the pause dialog's map button; and a checkpoint passed
// from its card on the map.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/runtime/MVVolatileData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Application.h"
#include "engine/scene/Objects.h"
#include "map/MapSceneFormProvider.h"
#include "map/MapWaypointDataList.h"
#include "startup/StartUpTestRig.h"
#include "startup/TitleSceneMaster.h"
#include "ui/CardKit.h"
#include "ui/MapBottomMenu.h"
#include "ui/forms/MainSceneFormProvider.h"

namespace morvella::testing {
namespace {

// The cards' buttons in screen points of the 540 x 960 picture (y up; the canvas is 1080 x 1920).
constexpr engine::Vector2 kPlay{370, 253};
constexpr engine::Vector2 kResultExit{370, 253};
// In canvas units this is (740, 580), twice the screen point. The taps go by position, so a card
// whose button moves needs its point here moved too.
constexpr engine::Vector2 kCheckpointYes{370, 290};

// Brings a new run as far as the settled map before each test, on a temporary data folder of its
// own, so one test's save cannot reach the next. A fatal failure in SetUp skips the test's body,
// but TearDown still runs.
class CardsFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvella-cards-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in place, so it needs the string's
        // own writable buffer, and `pattern` holds the usable path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        // Kept before it is replaced, because the asset folder is a static setting that outlives
        // this test; TearDown puts it back.
        _assetFolder = engine::Files::AssetFolder();
        engine::Files::SetAssetFolder(MORVELLA_GAME_ASSETS);
        engine::Application::set_logForcedOn(false);
        run = std::make_unique<GameRun>(_folder, GameRun::Neighbours{.online = false});
        ASSERT_TRUE(run->RunUntil([&] { return run->IsSettledOn("Title"); }));
        run->harness.Tap({270, 480});
        ASSERT_TRUE(run->RunUntil([&] { return run->IsSettledOn("Map"); }));
        // Made once the map has settled. Tests that go on to "Main" make another runner there for
        // the shows they start in that scene.
        caller = engine::SceneObject::Create("Caller")->AddComponent<CardCaller>();
    }
    void TearDown() override {
        // The run ends first, while its data folder and the asset folder it was started with are
        // still in place.
        run.reset();
        ScriptedConditionForm::Answers().clear();
        engine::Application::set_logEnabled(true);
        engine::Files::SetDataFolder({});
        engine::Files::SetAssetFolder(_assetFolder);
        std::error_code ignored;
        // With the error code passed in, a folder that cannot be removed does not throw, so a
        // failed cleanup does not fail the test.
        std::filesystem::remove_all(_folder, ignored);
    }
    // Stands in for a tap on a pin: the card's show reads the route's selection, so this must come
    // before Show().
    void Select(const char* id) {
        MapWaypointDataList* route = MVGameSettings::main()->waypointDataList().get();
        route->set_selected(route->GetWaypointData(id));
    }
    PlayerSaveData& Save() { return *SaveDataStream::TryGetOrLoadPlayerSaveData(); }
    // Writes a picture only when MORVELLA_SHOTS names a folder, for example "flow-map-bar" to
    // flow-map-bar.png in it. Otherwise it does nothing, and no check depends on it.
    void Shot(const char* name) {
        const char* folder = std::getenv("MORVELLA_SHOTS");
        if (folder && *folder)
            run->harness.SavePicture(std::filesystem::path(folder) / (std::string(name) + ".png"));
    }
    /// Steps `seconds` of the run's frames (1/30 s).
    void Wait(double seconds) { run->harness.Step(static_cast<int>(seconds * 30)); }

    std::unique_ptr<GameRun> run;
    CardCaller* caller = nullptr;
    std::filesystem::path _folder;
    std::filesystem::path _assetFolder;
};

TEST_F(CardsFlowTest, FromTheStageCardThroughTheStageAndItsResultBackToTheMap) {
    StageSelectionForm* card = MapSceneFormProvider::instance()->stageSelectionForm();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->root(), nullptr) << "the map's card has its template";
    // Past the entry flow's press, then a tap on the first stage's pin in the middle.
    auto* bar = engine::FindFirstObjectOfType<MapBottomMenu>();
    // The condition itself taps, again and again, since the moment at which the entry flow takes
    // its press is not known here. The point (270, 700) lies well above the pin at (270, 480), and
    // the bar's alpha passing 0.99 tells that the flow has brought it in.
    ASSERT_TRUE(run->RunUntil(
        [&] {
            run->harness.Tap({270, 700});
            return bar->group()->alpha() > 0.99f;
        },
        600));
    run->harness.Tap({270, 480});
    ASSERT_TRUE(run->RunUntil([&] { return card->isShown(); }, 90)) << "the pin opens the card";
    Wait(0.5);
    Shot("flow-stage-card");
    run->harness.Tap(kPlay);
    // Checked right after the tap, before the wait for "Main": the stage is chosen on the map's
    // side.
    EXPECT_EQ(Save().currentProgressID(), "S01");
    ASSERT_TRUE(run->RunUntil([&] { return run->IsSettledOn("Main"); }));

    // The stage's end as the ending leaves it: a new best, the first star, one new coin.
    StageSaveData* entry = Save().stageSaveDataList().GetStageSaveData("S01");
    ASSERT_NE(entry, nullptr) << "the card made the stage's entry";
    entry->set_score(4200);
    entry->set_needUpdateScoreNofitication(true);
    entry->scoreAchievement().set_newNum(1);
    entry->collection().AddCollectionFlag("coin");
    StageResultForm* result = MainSceneFormProvider::instance()->stageResultForm();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->root(), nullptr) << "the result card has its template";
    engine::SceneObject* runner = engine::SceneObject::Create("Ending");
    runner->AddComponent<CardCaller>()->StartRoutine(result->Show());
    // 42 frames, into the notices for the picture; the 36 frames after it let them finish before
    // the exit is tapped.
    Wait(1.4);
    Shot("flow-result-card");
    Wait(1.2);
    // The test set newNum and left num alone, so a 1 here shows that the card's show has taken the
    // new star over.
    EXPECT_EQ(entry->scoreAchievement().num(), 1);
    run->harness.Tap(kResultExit);
    EXPECT_EQ(MVVolatileData::interludeProcess(), InterludeProcess::MainToMap);
    // Asks for the active scene's name alone and not for a settled scene, since the interlude
    // moves on by itself.
    ASSERT_TRUE(
        run->RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "Interlude"; }, 600));
    // With online services off the interlude goes straight on, once the change into it has ended.
    ASSERT_TRUE(run->RunUntil([&] { return run->IsSettledOn("Map"); }, 600));
    // Both log checks come last so that they cover the whole road, from the title to the second
    // visit to the map.
    EXPECT_FALSE(run->harness.log().Contains("refused"));
    EXPECT_EQ(run->harness.log().CountAtLeast(engine::LogLevel::Error), 0);
}

TEST_F(CardsFlowTest, ThePauseDialogsMapButtonLeavesTheStage) {
    Select("S01");
    StageSelectionForm* card = MapSceneFormProvider::instance()->stageSelectionForm();
    caller->StartRoutine(card->Show());
    Wait(1);
    run->harness.Tap(kPlay);
    ASSERT_TRUE(run->RunUntil([&] { return run->IsSettledOn("Main"); }));
    PauseForm* pause = MainSceneFormProvider::instance()->pauseForm();
    ASSERT_NE(pause, nullptr);
    // Comes before the click on the music toggle, so that the one click flips the saved state and
    // ends with music off.
    pause->SetIndicatedWithSaveData();
    engine::SceneObject* opener = engine::SceneObject::Create("Opener");
    opener->AddComponent<CardCaller>()->StartRoutine(pause->Show());
    Wait(1);
    pause->bgmToggleButton()->OnClicked();
    pause->mapButton()->onClick().Invoke();
    ASSERT_TRUE(run->RunUntil([&] { return run->IsSettledOn("Map"); }));
    // Drops the save held in memory, so the next Save() loads it again and the check reads what
    // was written to disk.
    SaveDataStream::Forget();
    EXPECT_FALSE(Save().canPlayBGM()) << "written when the dialog began to hide";
}

TEST_F(CardsFlowTest, ACheckpointWithEnoughCoinsIsPassedFromItsCard) {
    Save().set_highestProgressID("CP01");
    Save().stageSaveDataList().AddStageSaveData("S01");
    // Five different flags, "c0" to "c4", give the five coins this test passes the checkpoint
    // with.
    for (int i = 0; i < 5; ++i)
        Save().stageSaveDataList().GetStageSaveData("S01")->collection().AddCollectionFlag("c" +
                                                                                           std::to_string(i));
    Select("CP01");
    CheckpointForm* card = MapSceneFormProvider::instance()->checkpointForm();
    ASSERT_NE(card->root(), nullptr);
    engine::RoutineHandle shown = caller->StartRoutine(card->Show());
    Wait(1);
    Shot("flow-checkpoint-card");
    run->harness.Tap(kCheckpointYes);
    Wait(0.5);
    Shot("flow-checkpoint-clear");
    // The handle ends after the clear, the unlock and the card's hide, so the save is read only
    // when passing is complete.
    ASSERT_TRUE(run->RunUntil([&] { return !shown.IsRunning(); }, 900));
    SaveDataStream::Forget();
    EXPECT_TRUE(Save().clearedCPList().Contains("CP01"));
    EXPECT_EQ(Save().highestProgressID(), "S04");
}

}  // namespace
}  // namespace morvella::testing

namespace morvella::testing {
namespace {

// The alpha is read before the first tap, as the taps in the condition below are what lets the
// entry flow go on to the bar.
TEST_F(CardsFlowTest, TheMapsEntryFlowBringsTheBottomBarIn) {
    auto* bar = engine::FindFirstObjectOfType<MapBottomMenu>();
    ASSERT_NE(bar, nullptr) << "the map places the bar";
    EXPECT_FLOAT_EQ(bar->group()->alpha(), 0) << "not before the entry flow";
    // The first visit waits for a press after its banner.
    EXPECT_TRUE(run->RunUntil(
        [&] {
            run->harness.Tap({270, 700});
            return bar->group()->alpha() > 0.99f;
        },
        600));
    run->harness.Step(2);
    Shot("flow-map-bar");
}

}  // namespace
}  // namespace morvella::testing
