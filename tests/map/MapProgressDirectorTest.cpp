// The progression director: which direction opens the map, what each direction and passing a
// checkpoint write to the save file, and which analytics they send.

#include <gtest/gtest.h>

#include "core/save/SaveDataStream.h"
#include "map/MapProgressDirector.h"
#include "map/MapTestKit.h"
#include "map/MapWaypointDataList.h"
#include "map/UnlockedNextDirection.h"
#include "online/MVAnalyticsHelper.h"

namespace morvella::testing {
namespace {

// Tells directions apart by pointer, against those the director holds, so each must be an object
// of its own. A pointer that matches none of them gives "none".
std::string NameOf(MapProgressDirector& director, BaseProgressDirection* d) {
    if (d == director.startingUp()) return "StartingUp";
    if (d == director.endedUp()) return "EndedUp";
    if (d == director.unlockedNext()) return "UnlockedNext";
    if (d == director.mapForFirstTime()) return "MapForFirstTime";
    if (d == director.normal()) return "Normal";
    return "none";
}

struct Progress {
    const char* current;
    const char* highest;
    bool canUnlock;
    bool reachedThisRun;
};

// Sets all four values and does not save. A test that wants them in the file before a direction
// writes calls SaveCachedData itself. Stage records and checkpoint flags stay as they were.
void Apply(PlayerSaveData& save, const Progress& p) {
    save.set_currentProgressID(p.current);
    save.set_highestProgressID(p.highest);
    save.set_canUnlockNextStage(p.canUnlock);
    save.set_reachedMapSceneForFirstTimeThisBoot(p.reachedThisRun);
}

TEST(MapProgressDirector, SelectsTheFirstDirectionWhoseTestHolds) {
    struct Case {
        const char* name;
        Progress progress;
        const char* expected;
    };
    // The rows that satisfy several tests fix their order. An empty highest id wins over the flag;
    // the flag with the last id gives EndedUp; the flag on a first visit gives UnlockedNext, not
    // MapForFirstTime. An unknown id is not taken for the end of the route.
    const Case cases[] = {
        {"fresh save with the flag", {"", "", true, false}, "StartingUp"},
        {"fresh save on a later visit", {"", "", false, true}, "StartingUp"},
        {"last id with the flag", {"S2", "E", true, true}, "EndedUp"},
        {"the flag on an unfinished route, first visit", {"S2", "S2", true, false}, "UnlockedNext"},
        {"the flag on an unfinished route, later visit", {"S1", "S2", true, true}, "UnlockedNext"},
        {"no flag, first visit", {"S2", "S2", false, false}, "MapForFirstTime"},
        {"otherwise", {"S1", "S2", false, true}, "Normal"},
        {"an unknown highest id with the flag", {"S1", "gone", true, true}, "UnlockedNext"},
        {"an unknown highest id", {"S1", "gone", false, true}, "Normal"},
    };
    // One rig serves all the rows, since Apply overwrites every value and selecting must not
    // change the save.
    MapRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(rig.save(), c.progress);
        const std::string before = SaveDataStream::ToJson(rig.save());
        EXPECT_EQ(NameOf(*rig.director, rig.director->SelectDirectionByCurrentState()), c.expected);
        EXPECT_EQ(SaveDataStream::ToJson(rig.save()), before) << "selecting changes nothing";
    }
}

TEST(MapProgressDirector, ARouteEndingInDisabledEntriesEnds) {
    // S2 is the last enabled entry, so reaching it ends the route although S3 and E come after it.
    MapRig rig({{.id = "S1"},
                {.id = "C1", .type = WaypointType::Checkpoint},
                {.id = "S2"},
                {.id = "S3", .enabled = false},
                {.id = "E", .type = WaypointType::CreditCheckpoint, .enabled = false}});
    Apply(rig.save(), {"S2", "S2", true, true});
    // Puts the flag into the file, so that Reload below shows whether laying out took it away.
    SaveDataStream::SaveCachedData();
    EXPECT_EQ(NameOf(*rig.director, rig.director->SelectDirectionByCurrentState()), "EndedUp");
    rig.director->endedUp()->PreSetup();
    EXPECT_TRUE(rig.Reload().canUnlockNextStage()) << "a finished route keeps the flag";
}

// Each direction's layout, as the entry flow runs it, then the file read back.
class DirectionSaveEffects : public ::testing::Test {
protected:
    /// Selects and lays out; answers the direction's name.
    std::string Visit() {
        // The name is taken before PreSetup, which can change the save. Play is not run, so the
        // effects tested with this are those of the layout alone.
        BaseProgressDirection* d = rig.director->SelectDirectionByCurrentState();
        const std::string name = NameOf(*rig.director, d);
        d->PreSetup();
        return name;
    }
    MapRig rig;
};

TEST_F(DirectionSaveEffects, StartingUpMakesTheFirstWaypointReachable) {
    EXPECT_EQ(Visit(), "StartingUp");
    PlayerSaveData& saved = rig.Reload();
    EXPECT_EQ(saved.currentProgressID(), "S1");
    EXPECT_EQ(saved.highestProgressID(), "S1");
    EXPECT_TRUE(saved.stageSaveDataList().ContainsStageID("S1"));
    EXPECT_TRUE(rig.sender->sent.empty());
}

TEST_F(DirectionSaveEffects, UnlockingAStageMakesItsRecordAndSendsNothing) {
    // C1 follows S1 but is flagged as cleared just below, so the unlock passes over it and lands
    // on S2. Without that flag it would stop at C1, as the next test shows.
    Apply(rig.save(), {"S1", "S1", true, false});
    rig.save().stageSaveDataList().AddStageSaveData("S1");
    rig.save().clearedCPList().AddFlag("C1");
    EXPECT_EQ(Visit(), "UnlockedNext");
    auto* unlocked = static_cast<UnlockedNextDirection*>(rig.director->unlockedNext());
    // The direction keeps the ids from before the unlock, S1 here, while the save has already
    // moved on to S2.
    EXPECT_EQ(unlocked->highestId(), "S1") << "kept from before the change";
    EXPECT_EQ(unlocked->currentId(), "S1");
    PlayerSaveData& saved = rig.Reload();
    EXPECT_EQ(saved.highestProgressID(), "S2");
    EXPECT_EQ(saved.currentProgressID(), "S2");
    EXPECT_FALSE(saved.canUnlockNextStage());
    EXPECT_TRUE(saved.stageSaveDataList().ContainsStageID("S2"));
    EXPECT_TRUE(rig.sender->sent.empty());

    // The unlock has used up the flag, and this marks the first visit as done. Left false, the
    // next choice would be MapForFirstTime.
    saved.set_reachedMapSceneForFirstTimeThisBoot(true);
    EXPECT_EQ(Visit(), "Normal") << "the visit after an unlock";
}

TEST_F(DirectionSaveEffects, UnlockingACheckpointSendsItsEventAndMakesNoRecord) {
    Apply(rig.save(), {"S1", "S1", true, true});
    rig.save().stageSaveDataList().AddStageSaveData("S1");
    EXPECT_EQ(Visit(), "UnlockedNext");
    PlayerSaveData& saved = rig.Reload();
    EXPECT_EQ(saved.highestProgressID(), "C1");
    EXPECT_EQ(saved.currentProgressID(), "C1");
    EXPECT_FALSE(saved.canUnlockNextStage());
    EXPECT_FALSE(saved.stageSaveDataList().ContainsStageID("C1"));
    ASSERT_EQ(rig.sender->sent.size(), 1u);
    // Compared as text from an ordered object, so the order of the keys counts and so does the
    // kind of number: 0 and 0.0 print differently.
    const nlohmann::ordered_json expected = {{"Checkpoint ID", "C1"},
                                             {"Checkpoint Index", 0},
                                             {"Total Coin (Checkpoint)", 0},
                                             {"Coin Progress", 0.0}};
    EXPECT_EQ(rig.sender->sent[0].dump(), expected.dump()) << "in this order";
}

TEST_F(DirectionSaveEffects, TheOtherDirectionsWriteNothing) {
    struct Case {
        const char* name;
        Progress progress;
        const char* expected;
    };
    const Case cases[] = {
        {"finished, with the flag", {"S2", "E", true, true}, "EndedUp"},
        {"first visit of the run", {"S1", "S2", false, false}, "MapForFirstTime"},
        {"normal", {"S1", "S2", false, true}, "Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(rig.save(), c.progress);
        // Saves and reads back before taking the text to compare, so both sides have been through
        // the file.
        SaveDataStream::SaveCachedData();
        const std::string before = SaveDataStream::ToJson(rig.Reload());
        EXPECT_EQ(Visit(), c.expected);
        EXPECT_EQ(SaveDataStream::ToJson(rig.Reload()), before);
    }
    EXPECT_TRUE(rig.sender->sent.empty());
}

// A highest id that the route lacks still selects UnlockedNext, but the layout names it in one log
// entry and leaves the file alone, the flag included. Playing afterwards must still come to an
// end, or the entry to the map would hang.
TEST_F(DirectionSaveEffects, AnUnknownProgressIdIsSkippedAndNotRewritten) {
    rig.harness().log().Clear();
    Apply(rig.save(), {"S1", "gone", true, true});
    SaveDataStream::SaveCachedData();
    const std::string before = SaveDataStream::ToJson(rig.Reload());
    EXPECT_EQ(Visit(), "UnlockedNext");
    EXPECT_EQ(rig.harness().log().Count("'gone'"), 1);
    EXPECT_EQ(SaveDataStream::ToJson(rig.Reload()), before);
    EXPECT_TRUE(rig.sender->sent.empty());
    auto played = rig.director->StartRoutine(rig.director->unlockedNext()->Play());
    rig.Step(0.1);
    EXPECT_FALSE(played.IsRunning());

    // Without the flag the same id leads to the normal direction, which logs it once as well.
    rig.save().set_canUnlockNextStage(false);
    rig.harness().log().Clear();
    EXPECT_EQ(Visit(), "Normal");
    EXPECT_EQ(rig.harness().log().Count("'gone'"), 1);
}

TEST_F(DirectionSaveEffects, NothingLeftToUnlockLaysOutAsFinished) {
    // Only disabled entries follow S2 once C2 is passed, E aside: clear E's way too.
    Apply(rig.save(), {"C2", "C2", true, true});
    // With E marked as cleared the search finds no entry after C2. C2 is not the end of the route,
    // so UnlockedNext is still the one selected and has to cope with finding nothing.
    rig.save().clearedCPList().AddFlag("E");
    SaveDataStream::SaveCachedData();
    const std::string before = SaveDataStream::ToJson(rig.Reload());
    rig.harness().log().Clear();
    EXPECT_EQ(Visit(), "UnlockedNext");
    EXPECT_EQ(rig.harness().log().Count("nothing to unlock after 'C2'"), 1);
    EXPECT_EQ(SaveDataStream::ToJson(rig.Reload()), before) << "the flag stays";
    EXPECT_TRUE(rig.sender->sent.empty());
}

// Passing a checkpoint, on [S1, C1, S2, S3, C2, S4, C3]: C1 opens chapter 3 for good.
class CheckpointSaveUpdate : public ::testing::Test {
protected:
    // By index: S1 0, C1 1, S2 2, S3 3, C2 4, S4 5, C3 6. The calls below pass these numbers, so
    // adding an entry in the middle changes what they mean.
    MapRig rig{
        {{.id = "S1"},
         {.id = "C1", .type = WaypointType::Checkpoint, .chapterIdx = 3, .neverShowChapterAgain = true},
         {.id = "S2"},
         {.id = "S3"},
         {.id = "C2", .type = WaypointType::Checkpoint, .required = 4},
         {.id = "S4"},
         {.id = "C3", .type = WaypointType::AltCheckpoint}}};
};

TEST_F(CheckpointSaveUpdate, TheTable) {
    struct Case {
        const char* name;
        int current, nextStage, nextCheckpoint;
        const char* highest;
        bool stageRecord;
        const char* event;
        bool passed;
    };
    // The numbers are the current index, the next stage and the next checkpoint, with -1 for none.
    // The lower one that exists is unlocked: with 5 and 4 it is C2, with 5 and 6 it is S4. A stage
    // gets a record and sends nothing; a checkpoint sends its event and gets no record. With
    // neither, both ids stay at S1.
    const Case cases[] = {
        {"(c,5,6): the stage comes first", 1, 5, 6, "S4", true, nullptr, true},
        {"(c,5,4): the checkpoint comes first", 1, 5, 4, "C2", false, "C2", true},
        {"(c,-1,-1): nothing follows", 1, -1, -1, "S1", false, nullptr, true},
        {"(c,-1,4): only a checkpoint", 1, -1, 4, "C2", false, "C2", true},
        {"(c,5,-1): only a stage", 1, 5, -1, "S4", true, nullptr, true},
        {"a stage at currentIdx", 0, 5, 6, "S4", true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the cached data and writes a new save, so no flag, record or chapter from the row
        // before is left. The list of sent events is emptied for the same reason.
        SaveDataStream::Forget();
        rig.Reload();
        PlayerSaveData fresh;
        fresh.set_currentProgressID("S1");
        fresh.set_highestProgressID("S1");
        SaveDataStream::SavePlayerSaveData(std::make_shared<PlayerSaveData>(fresh), true);
        rig.sender->sent.clear();

        MapProgressDirector::UpdateSaveDataWithUnlockProcessForCheckpoint(c.current, c.nextStage,
                                                                          c.nextCheckpoint);
        PlayerSaveData& saved = rig.Reload();
        EXPECT_EQ(saved.highestProgressID(), c.highest);
        EXPECT_EQ(saved.currentProgressID(), c.highest);
        EXPECT_EQ(saved.stageSaveDataList().ContainsStageID(c.highest), c.stageRecord);
        ASSERT_EQ(rig.sender->sent.size(), c.event ? 1u : 0u);
        if (c.event) {
            EXPECT_EQ(rig.sender->sent[0]["Checkpoint ID"], c.event);
        }
        // Passing is recorded for the current entry and only if it is a checkpoint; in the last
        // row index 0 is the stage S1, so the unlock happens without it. C1 brings chapter 3 and
        // turns off showing the chapter again.
        EXPECT_EQ(saved.clearedCPList().Contains("C1"), c.passed);
        EXPECT_EQ(saved.chapterIdx(), c.passed ? 3 : 0);
        EXPECT_EQ(saved.canShowChapter(), !c.passed);
        // A checkpoint that was just unlocked is reached, not passed, so C2 gets no flag even in
        // the rows where it becomes the highest.
        EXPECT_EQ(saved.clearedCPList().FlagsCount(), c.passed ? 1 : 0) << "only its own flag";
    }
}

TEST_F(CheckpointSaveUpdate, TheEventCountsCheckpointsOfEveryKindAndTheCoins) {
    SaveDataStream::SavePlayerSaveData(std::make_shared<PlayerSaveData>(), true);
    auto& stage = rig.save().stageSaveDataList();
    stage.AddStageSaveData("S1");
    // Three coins on S1 against the 4 that C2 requires give 3 / 4 = 0.75.
    for (const char* coin : {"a", "b", "c"})
        stage.GetStageSaveData("S1")->collection().AddCollectionFlag(coin);
    rig.save().clearedCPList().AddFlag("C1");
    // Index 3 is the stage S3 and index 5 the stage S4, so neither call passes a checkpoint; they
    // only unlock C2 and then C3.
    MapProgressDirector::UpdateSaveDataWithUnlockProcessForCheckpoint(3, -1, 4);
    MapProgressDirector::UpdateSaveDataWithUnlockProcessForCheckpoint(5, -1, 6);
    ASSERT_EQ(rig.sender->sent.size(), 2u);
    const nlohmann::ordered_json expected = {{"Checkpoint ID", "C2"},
                                             {"Checkpoint Index", 1},
                                             {"Total Coin (Checkpoint)", 3},
                                             {"Coin Progress", 0.75}};
    EXPECT_EQ(rig.sender->sent[0].dump(), expected.dump()) << "in this order";
    // The index counts checkpoints from 0 and leaves out the stages between them: C1 is 0, C2 is 1
    // and C3 is 2.
    EXPECT_EQ(rig.sender->sent[1]["Checkpoint Index"], 2) << "an AltCheckpoint counts";
    // With nothing required there is nothing to divide by, and the progress counts as full.
    EXPECT_EQ(rig.sender->sent[1]["Coin Progress"], 1.0) << "none required";

    // Each switch goes back on before the next goes off, so each call is held back by one
    // condition alone. C2 is an id that was sent above, so only the switch can stop it.
    rig.save().set_enableOnlineServices(false);
    MVAnalyticsHelper::SendCheckpointReachedEvent("C2");
    rig.save().set_enableOnlineServices(true);
    rig.save().set_enableAnalytics(false);
    MVAnalyticsHelper::SendCheckpointReachedEvent("C2");
    rig.save().set_enableAnalytics(true);
    MVAnalyticsHelper::SendCheckpointReachedEvent("S2");
    MVAnalyticsHelper::SendCheckpointReachedEvent("gone");
    EXPECT_EQ(rig.sender->sent.size(), 2u) << "no consent, no online services, a stage, an unknown id";
}

}  // namespace
}  // namespace morvella::testing
