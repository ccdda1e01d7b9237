// The debug menu's progress, save-data and utilities pages on routes made for each case.

#include <algorithm>
#include <filesystem>

#include "core/save/SaveDataView.h"
#include "devtools/DebugMenuProgress.h"
#include "devtools/DebugMenuSaveData.h"
#include "devtools/DebugMenuTestKit.h"
#include "devtools/DebugMenuUtilities.h"
#include "devtools/MapSceneDebugMenuController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Objects.h"
#include "map/MapSceneScreenUI.h"
#include "online/MVPlayFabHelper.h"
#include "online/NotificationStatDataStore.h"
#include "online/backend/EmbeddedBackend.h"
#include "ui/forms/SubtitleForm.h"

namespace morvella::testing {
namespace {

using WT = WaypointType;

/// S1 S2 S3 S4 CP1 S5 ALT1 S6 (off) END
const std::vector<DebugMenuTest::Entry> kRoute = {
    {"S1", WT::Stage, true},           {"S2", WT::Stage, true},       {"S3", WT::Stage, true},
    {"S4", WT::Stage, true},           {"CP1", WT::Checkpoint, true}, {"S5", WT::Stage, true},
    {"ALT1", WT::AltCheckpoint, true}, {"S6", WT::Stage, false},      {"END", WT::CreditCheckpoint, true}};

// Keeps the stored order, so the comparisons below also check where a new record is put.
std::vector<std::string> StageIds(const PlayerSaveData& save) {
    std::vector<std::string> ids;
    for (const StageSaveData& s : save.stageSaveDataList().datas()) ids.push_back(s.id());
    return ids;
}

// Keeps the controls in parts beside the page, so a test can press and read the same widgets that
// the page was given.
class DebugMenuProgressTest : public DebugMenuTest {
protected:
    // Builds a page with a new set of controls. Call it after the route is installed and the
    // record is filled in, because the drop-downs take their ids and selection from those when the
    // page starts in the step at the end.
    void Page() {
        parts.newestStageIDDropDown = Make<engine::Dropdown>("Highest");
        parts.currentStageIDDropDown = Make<engine::Dropdown>("Current");
        parts.unlockNextStageButton = Make<engine::Button>("Next");
        parts.unlockAllStageButton = Make<engine::Button>("All");
        parts.unlockToNextCheckpoint = Make<engine::Button>("ToCheckpoint");
        parts.showChapterButton = Make<engine::Button>("Chapter");
        parts.chapterIdxDropDown = Make<engine::Dropdown>("Chapters");
        page = Make<DebugMenuProgress>("Progress");
        page->set_parts(parts);
        harness.Step(1);  // the page starts
    }
    DebugMenuProgress::Parts parts;
    DebugMenuProgress* page = nullptr;
};

// Each row presses one button from a given highest id and checks three places: the log for the
// reload, the file for what was saved, and the record in memory.
TEST_F(DebugMenuProgressTest, TheUnlockButtons) {
    const std::vector<Entry> lastStageThenCheckpoint = {{"S1", WT::Stage, true},
                                                        {"CP1", WT::Checkpoint, true}};
    // The only entry after S1 is switched off, so it must count neither as a next stage nor as a
    // checkpoint.
    const std::vector<Entry> nothingAfter = {{"S1", WT::Stage, true}, {"S2", WT::Stage, false}};
    enum Button { Next, ToCheckpoint };
    struct Case {
        const char* name;
        const std::vector<Entry>* route;
        const char* highest;
        Button button;
        bool changes;
        std::vector<std::string> records;  // after the button
        const char* highestAfter;
    };
    // On kRoute, going to the checkpoint from S2 adds records for S2, S3, S4 and CP1, both ends
    // included, and moves the ids to CP1. From S5 the alternative checkpoint ALT1 is a valid goal
    // too, but from CP1 nothing happens, although ALT1 lies ahead. The next-stage button leaves
    // the highest id where it is and only sets the flag that lets the next stage open.
    const Case cases[] = {
        {"next stage after a stage", &kRoute, "S1", Next, true, {}, "S1"},
        {"the last stage, then only a checkpoint", &lastStageThenCheckpoint, "S1", Next, true, {}, "S1"},
        {"neither a stage nor a checkpoint follows", &nothingAfter, "S1", Next, false, {}, "S1"},
        {"next from a checkpoint", &kRoute, "CP1", Next, false, {}, "CP1"},
        {"next from an unknown id", &kRoute, "S99", Next, false, {}, "S99"},
        {"three places before a checkpoint",
         &kRoute,
         "S2",
         ToCheckpoint,
         true,
         {"S2", "S3", "S4", "CP1"},
         "CP1"},
        {"to the next checkpoint of another kind", &kRoute, "S5", ToCheckpoint, true, {"S5", "ALT1"}, "ALT1"},
        {"to a checkpoint from a checkpoint", &kRoute, "CP1", ToCheckpoint, false, {}, "CP1"},
        {"no checkpoint ahead", &nothingAfter, "S1", ToCheckpoint, false, {}, "S1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(*c.route, false);
        // Puts a default record in the file, while the ids set next change only the record in
        // memory. The file can show them only if the button saves.
        SaveDataStream::SavePlayerSaveData(std::make_shared<PlayerSaveData>(), true);
        Save()->set_highestProgressID(c.highest);
        Save()->set_currentProgressID("S1");
        // Starts as the opposite of what a working button leaves: false for the next stage, which
        // must set it, and true for the checkpoint, which must clear it. A value that was never
        // touched can't pass for a result.
        Save()->set_canUnlockNextStage(c.button == ToCheckpoint);
        Page();
        harness.log().Clear();
        Click(c.button == Next ? parts.unlockNextStageButton : parts.unlockToNextCheckpoint);
        // The test has no service to change scenes, so a wish to reload shows up as this log line;
        // the log is cleared before each click for that reason.
        EXPECT_EQ(harness.log().Contains("no scene-change service to reload the map"), c.changes)
            << "the map reloads only on a change";
        auto file = FileRecord();
        EXPECT_EQ(StageIds(*file), c.records);
        // Nothing is saved without a change: the file keeps the fresh record.
        EXPECT_EQ(file->highestProgressID(), c.changes ? c.highestAfter : "");
        EXPECT_EQ(Save()->highestProgressID(), c.highestAfter);
        if (c.button == Next) {
            EXPECT_EQ(file->canUnlockNextStage(), c.changes);
        }
        if (c.button == ToCheckpoint && c.changes) {
            EXPECT_EQ(file->currentProgressID(), c.highestAfter) << "both ids move to the checkpoint";
            EXPECT_FALSE(file->canUnlockNextStage());
        }
        // Only the page is destroyed; the next Page() call makes new controls and overwrites the
        // pointers in parts.
        engine::Destroy(page->sceneObject());
    }
}

TEST_F(DebugMenuProgressTest, UnlockAllWithAndWithoutACreditCheckpoint) {
    // Drops END, the route's only credit checkpoint, and leaves the rest as it is.
    std::vector<Entry> noCredits(kRoute.begin(), kRoute.end() - 1);
    for (bool credits : {true, false}) {
        SCOPED_TRACE(credits ? "with credits" : "without");
        Install(credits ? kRoute : noCredits, false);
        auto fresh = std::make_shared<PlayerSaveData>();
        // The record starts with things to keep and things to lose: S3 already has a collection
        // flag, which must survive, and "OLD" is a cleared checkpoint that is not on the route.
        fresh->stageSaveDataList().AddStageSaveData("S3");
        fresh->stageSaveDataList().GetStageSaveData("S3")->collection().AddCollectionFlag("C_2");
        fresh->clearedCPList().AddFlag("OLD");
        fresh->set_highestProgressID("S2");
        fresh->set_currentProgressID("S1");
        SaveDataStream::SavePlayerSaveData(fresh, true);
        Page();
        Click(parts.unlockAllStageButton);
        auto file = FileRecord();
        // S1, S2, S4 and S5 follow the old S3 in route order. S6 is switched off and gets no
        // record, and neither do the checkpoints, unlike with the button that goes to the next
        // checkpoint.
        EXPECT_EQ(StageIds(*file), (std::vector<std::string>{"S3", "S1", "S2", "S4", "S5"}))
            << "every enabled stage, the existing record kept first";
        EXPECT_TRUE(file->stageSaveDataList().GetStageSaveData("S3")->collection().ContainsFlag("C_2"));
        std::vector<std::string> cleared;
        for (const FlagData& flag : file->clearedCPList().flags()) cleared.push_back(flag.id);
        // The list is made anew from the route, so "OLD" is gone. END is not in it, even when the
        // route has it.
        EXPECT_EQ(cleared, (std::vector<std::string>{"CP1", "ALT1"}));
        // Both ids jump to END only if the route has a credit checkpoint; otherwise they stay at
        // S2 and S1, as set above.
        EXPECT_EQ(file->highestProgressID(), credits ? "END" : "S2");
        EXPECT_EQ(file->currentProgressID(), credits ? "END" : "S1");
        EXPECT_FALSE(file->canShowChapter());
        engine::Destroy(page->sceneObject());
    }
}

TEST_F(DebugMenuProgressTest, FillingTheDropDownsFiresNothingAndAChoiceIsSaved) {
    Install(kRoute, false);
    Save()->set_highestProgressID("S3");
    Save()->set_currentProgressID("gone");
    SaveDataStream::SaveCachedData();
    // Read after the save and before the page is built, so a write caused by filling the lists
    // would show as a later time.
    const auto before = std::filesystem::last_write_time(SaveDataStream::playerSaveDataPath());
    Page();
    // The list holds the whole route in order, checkpoints and the switched-off S6 included, so S3
    // is found at index 2.
    EXPECT_EQ(page->idList(),
              (std::vector<std::string>{"S1", "S2", "S3", "S4", "CP1", "S5", "ALT1", "S6", "END"}));
    EXPECT_EQ(parts.newestStageIDDropDown->options().size(), 9u);
    EXPECT_EQ(parts.newestStageIDDropDown->value(), 2);
    EXPECT_EQ(parts.currentStageIDDropDown->value(), 0)
        << "an unknown id selects nothing; the list shows its first";
    EXPECT_EQ(Save()->currentProgressID(), "gone") << "filling fired no handler";
    EXPECT_EQ(std::filesystem::last_write_time(SaveDataStream::playerSaveDataPath()), before);

    // Unlike filling, a choice does fire the handler and is saved at once: index 5 is S5, and
    // index 4 below is CP1.
    parts.newestStageIDDropDown->set_value(5);
    EXPECT_EQ(FileRecord()->highestProgressID(), "S5");
    parts.currentStageIDDropDown->set_value(4);
    EXPECT_EQ(FileRecord()->currentProgressID(), "CP1");
}

TEST_F(DebugMenuProgressTest, ChapterChoicesFollowTheSubtitleForm) {
    for (int chapters : {0, 3}) {
        SCOPED_TRACE(chapters);
        engine::SceneObject* banner = engine::SceneObject::Create("Subtitle");
        // The page counts chapters by the form's animators, so each chapter is an object of its
        // own with an Animator.
        for (int i = 0; i < chapters; ++i) {
            engine::SceneObject* chapter = engine::SceneObject::Create("Chapter" + std::to_string(i));
            chapter->transform().SetParent(&banner->transform());
            chapter->AddComponent<engine::Animator>();
        }
        auto* subtitle = banner->AddComponent<SubtitleForm>();
        std::vector<engine::SceneObject*> named{banner};
        for (int i = 0; i < chapters; ++i) named.push_back(banner->transform().GetChild(i)->sceneObject());
        nlohmann::json paths = nlohmann::json::array();
        for (int i = 0; i < chapters; ++i) paths.push_back("Chapter" + std::to_string(i));
        engine::SceneObject* root = engine::SceneObject::Create("Root");
        root->transform().SetParent(&banner->transform());
        named.push_back(root);
        // The strings in the JSON name objects from the list, so the chapters and the root must
        // exist before this call.
        ReadWithRefs({{"_root", "Root"}, {"_animators", paths}}, *subtitle, named);
        auto* screen = engine::SceneObject::Create("Map Screen")->AddComponent<MapSceneScreenUI>();
        ReadWithRefs({{"_subtitle", "Subtitle"}}, *screen, {banner});
        ASSERT_EQ(screen->subtitle(), subtitle);
        // Set before the page is built, so that the drop-down starts at chapter 1. With no
        // chapters there is nothing to select, and the index is -1.
        Save()->set_chapterIdx(1);
        Page();
        EXPECT_EQ(page->chapterCount(), chapters);
        std::vector<std::string> shown;
        for (const auto& option : parts.chapterIdxDropDown->options()) shown.push_back(option.text);
        EXPECT_EQ(shown, chapters ? (std::vector<std::string>{"0", "1", "2"}) : std::vector<std::string>{});
        EXPECT_EQ(page->selectedChapterIdx(), chapters ? 1 : -1);
        // Only the difference counts: the click must add one show with chapters and none without.
        const int showsBefore = subtitle->showCount();
        Click(parts.showChapterButton);
        harness.Step(1);
        EXPECT_EQ(subtitle->showCount(), showsBefore + (chapters ? 1 : 0));
        if (chapters) {
            parts.chapterIdxDropDown->set_value(2);
            EXPECT_EQ(page->selectedChapterIdx(), 2);
        }
        // The next round makes objects with the same names, so these must go first or a lookup by
        // name could find the old ones.
        for (const char* name : {"Progress", "Map Screen", "Subtitle"})
            engine::Destroy(engine::FindObject(name));
        harness.Step(1);
    }
}

// ---- save-data page ----------------------------------------------------------------------

TEST_F(DebugMenuTest, TheShownRecordHasNoTraceOfTheLoginId) {
    auto save = Save();
    save->set_playerID("121212-0f8fad5b-d9cb-469f-a165-70867728950e");
    // A name with markup in it, which stays readable as written only while rich text is off.
    save->set_playerName("<b>Ann</b>");
    auto* fitter = Area("Record");
    auto* page = Make<DebugMenuSaveData>("SaveData");
    auto* show = Make<engine::Button>("Show");
    page->set_parts(show, nullptr, fitter);
    page->Show(nullptr);
    Click(show);
    const std::string text = fitter->target()->text();
    // Two pieces of the id are searched for separately, so an id that is only partly hidden fails
    // as well.
    EXPECT_EQ(text.find("0f8fad5b"), std::string::npos);
    EXPECT_EQ(text.find("121212"), std::string::npos);
    EXPECT_NE(text.find("\"_playerID\": \"<hidden>\""), std::string::npos) << text;
    EXPECT_FALSE(fitter->target()->richText()) << "texts shown as written";
    EXPECT_LT(text.find("\"_initialBoot\""), text.find("\"_formImageField\"")) << "file key order";
    // An empty id stays empty and does not get the hidden mark, so the text still tells a record
    // without an account from one with an account.
    EXPECT_EQ(SaveDataView::MaskedId(""), "");
    save->set_playerID("");
    EXPECT_NE(SaveDataView::ToIndentedJson(*save).find("\"_playerID\": \"\""), std::string::npos);
}

TEST_F(DebugMenuTest, DeleteAndRebootLeavesADefaultRecordLoggedOutAndAFreshStore) {
    auto backend = std::make_shared<backend::EmbeddedBackend>(harness.dataFolder() / "backend.json");
    backend::BackendClient::Install(backend);
    engine::SceneObject::Create("OnlineServices")->AddComponent<MVPlayFabHelper>();
    auto* store = engine::SceneObject::Create("Stats")->AddComponent<NotificationStatDataStore>();
    auto save = Save();
    // Memory and file both get values that differ from the defaults, so the comparisons with a
    // default record at the end can fail.
    save->set_highestProgressID("S4");
    save->stageSaveDataList().AddStageSaveData("S1");
    SaveDataStream::SaveCachedData();
    harness.Step(1);
    bool loggedIn = false;
    auto* helper = engine::FindObject("OnlineServices")->GetComponent<MVPlayFabHelper>();
    helper->StartRoutine(MVPlayFabHelper::CreateAccount([&](bool ok, auto&&...) { loggedIn = ok; }));
    ASSERT_TRUE(harness.StepUntil([&] { return loggedIn; }, 600));
    ASSERT_TRUE(MVPlayFabHelper::IsLoggedIn());
    ASSERT_FALSE(store->localStatDatas().empty());
    // Pending values and a current stage are put into the store, so the zeros and the null checked
    // below can only come from a reset.
    for (auto& record : store->localStatDatas()) record.addValue = 5;
    store->SetCurrentStageStat(std::make_shared<MapWaypointData>());

    auto* menu = Make<MapSceneDebugMenuController>("Menu");
    auto* group = Make<engine::CanvasGroup>("Dialog");
    menu->set_canvasGroup(group);
    auto* page = Make<DebugMenuSaveData>("SaveData");
    auto* reboot = Make<engine::Button>("Delete");
    page->set_parts(nullptr, reboot, nullptr);
    page->Show(menu);
    harness.log().Clear();
    Click(reboot);
    // With no service to change scenes, the restart ends in this log line and the test's objects
    // stay, which is why their state can still be checked below.
    EXPECT_TRUE(harness.log().Contains("no scene-change service to restart with")) << "it asks for StartUp";
    EXPECT_EQ(SaveDataStream::ToJson(*Save()), SaveDataStream::ToJson(PlayerSaveData())) << "memory";
    EXPECT_NE(Save(), save) << "the file was read again";
    EXPECT_EQ(SaveDataStream::ToJson(*FileRecord()), SaveDataStream::ToJson(PlayerSaveData())) << "file";
    EXPECT_FALSE(MVPlayFabHelper::IsLoggedIn());
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(store->isInitialized());
    EXPECT_EQ(store->currentStageWaypoint(), nullptr);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(store->localStatDatas().empty());
    for (const auto& record : store->localStatDatas()) EXPECT_EQ(record.addValue, 0) << "nothing pending";
}

// ---- utilities page ----------------------------------------------------------------------

TEST_F(DebugMenuTest, GetAllCollectionsFillsEveryRecordWithoutNewMarks) {
    auto* page = Make<DebugMenuUtilities>("Utilities");
    auto* getAll = Make<engine::Button>("GetAll");
    page->set_parts(getAll, nullptr, nullptr);
    harness.Step(1);
    Click(getAll);
    EXPECT_TRUE(Save()->stageSaveDataList().datas().empty()) << "no records: only a save";
    EXPECT_TRUE(std::filesystem::exists(SaveDataStream::playerSaveDataPath()));

    Save()->stageSaveDataList().AddStageSaveData("S1");
    Save()->stageSaveDataList().AddStageSaveData("S2");
    // S2 already holds one of the ten flags. Its count must still come out as 10, so the button
    // may not add C_3 a second time.
    Save()->stageSaveDataList().GetStageSaveData("S2")->collection().AddCollectionFlag("C_3");
    Click(getAll);
    const auto file = FileRecord();
    ASSERT_EQ(file->stageSaveDataList().datas().size(), 2u);
    for (const StageSaveData& stage : file->stageSaveDataList().datas()) {
        SCOPED_TRACE(stage.id());
        EXPECT_EQ(stage.collection().Count(), 10);
        for (int i = 1; i <= 10; ++i)
            EXPECT_TRUE(stage.collection().ContainsFlag("C_" + std::to_string(i))) << i;
        // Holds for S2 as well, whose C_3 was added before the click: filling must also leave no
        // mark on a flag that was already there.
        EXPECT_EQ(stage.collection().GetCollectionCount(true), 0) << "no new marks";
    }
}

}  // namespace
}  // namespace morvella::testing
