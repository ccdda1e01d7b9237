/*
 * Checks the save records as plain data, then the upgrade of records from older versions. The
 * first tests cover joining the upload address, adding flags twice, and finding and summing stage
 * entries. The upgrade tests install settings from the test assets, because the upgrade reads the
 * stage route from the global settings, and then pass old records to SaveDataVersionObserver and
 * compare the progress, the unlock flag and the passed checkpoints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "core/save/PlayerSaveData.h"
#include "core/save/SaveDataStream.h"
#include "core/save/SaveDataVersionObserver.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Asset.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

TEST(PlayerSaveDataTest, TheUploadAddressJoinsServerAndPageWithOneSlash) {
    struct Row {
        const char* server;
        const char* page;
        const char* url;
    };
    // Exactly one slash at the end of the server counts as the separator: a/ and a both give a/b,
    // while a// keeps its extra slash.
    const Row rows[] = {{"a/", "b", "a/b"}, {"a", "b", "a/b"}, {"a//", "b", "a//b"}, {"", "b", "/b"}};
    for (const Row& row : rows) {
        PlayerSaveData record;
        record.set_receiptServerURL(row.server);
        record.set_receiptServerUpload(row.page);
        EXPECT_EQ(record.urlToUploadReceiptData(), row.url) << row.server;
    }
    // A new record names no receipt server, so its address has no host and nothing is sent.
    PlayerSaveData fresh;
    EXPECT_EQ(fresh.receiptServerURL(), "");
    EXPECT_EQ(fresh.urlToUploadReceiptData(), "/upload.php");
}

TEST(FlagListTest, AddingAnIdTwiceKeepsOneFlagAsItWas) {
    FlagList flags;
    flags.AddFlag("C1");
    // Clearing the new mark first makes the second add visible: had it replaced the flag, C1 would
    // be new again.
    flags.TurnOffNewFlags();
    flags.AddFlag("C1");
    // Differs only in case, so it becomes a second flag, and the only new one.
    flags.AddFlag("c1");
    ASSERT_EQ(flags.FlagsCount(), 2) << "ids compare exactly";
    EXPECT_FALSE(flags.GetFlagData("C1")->isNew) << "the second add leaves the flag as it was";
    EXPECT_TRUE(flags.ExitsNewFlag());
    EXPECT_EQ(flags.GetFlagData("C2"), nullptr);

    StageCollectionData coins;
    coins.AddCollectionFlag("a");
    coins.AddCollectionFlag("b");
    coins.TurnOffNewFlags();
    coins.AddCollectionFlag("a");
    coins.AddCollectionFlag("c");
    EXPECT_EQ(coins.Count(), 3);
    // Only c was added after the marks were cleared, which leaves one new flag and two old ones.
    EXPECT_EQ(coins.GetCollectionCount(true), 1);
    EXPECT_EQ(coins.GetCollectionCount(false), 2);
}

TEST(StageSaveDataListTest, EntriesAreFoundByExactIdAndSummed) {
    StageSaveDataList list;
    list.AddStageSaveData("S1");
    StageSaveData* first = list.GetStageSaveData("S1");
    list.AddStageSaveData("S2");
    list.AddStageSaveData("S1");
    ASSERT_EQ(list.datas().size(), 2u);
    // Callers may hold a pointer to an entry while others are added, so growth of the list must
    // not move it.
    EXPECT_EQ(list.GetStageSaveData("S1"), first) << "adding keeps earlier entries where they are";
    first->set_playCount(2);
    first->collection().AddCollectionFlag("coin");
    list.GetStageSaveData("S2")->set_playCount(3);
    list.GetStageSaveData("S2")->collection().AddCollectionFlag("x");
    list.GetStageSaveData("S2")->collection().AddCollectionFlag("y");
    EXPECT_EQ(list.GetTotalPlayCount(), 5);
    EXPECT_EQ(list.GetAllCollectionCount(), 3);
    // Starts as a valid pointer, so the check below shows that a failed lookup sets it to null.
    StageSaveData* entry = first;
    EXPECT_FALSE(list.TryGet("s1", entry));
    EXPECT_EQ(entry, nullptr);
    EXPECT_TRUE(list.TryGet("S2", entry));
}

// The route of tests/assets/save/route: DIS (disabled stage), S1, C1, S2, ALT (another kind
// of checkpoint), C2, OFF (disabled checkpoint), S3, S4, END (the credits checkpoint).
class SaveDataUpgradeTest : public ::testing::Test {
protected:
    // The root has to be set before the settings are fetched, as their path is relative to it.
    void SetUp() override {
        engine::Assets::SetRoot(std::string(MORVELLA_TEST_ASSETS) + "/save");
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/GameSettings"));
        ASSERT_NE(MVGameSettings::main(), nullptr);
    }
    void TearDown() override {
        MVGameSettings::set_main(nullptr);
        // The cache is emptied before the root changes back, so later tests do not receive assets
        // loaded from this folder.
        engine::Assets::ClearCache();
        engine::Assets::SetRoot(MORVELLA_TEST_ASSETS);
    }
    static PlayerSaveData OldRecord(SaveDataVersion version,
                                    std::vector<std::pair<const char*, int>> stages) {
        PlayerSaveData record;
        record.set_initialBoot(false);
        record.set_version(version);
        for (auto [id, stars] : stages) {
            record.stageSaveDataList().AddStageSaveData(id);
            record.stageSaveDataList().GetStageSaveData(id)->scoreAchievement().set_num(stars);
        }
        return record;
    }
    // Keeps the stored order, so comparisons also fix the order in which checkpoints were added.
    static std::vector<std::string> Cleared(const PlayerSaveData& record) {
        std::vector<std::string> ids;
        for (const FlagData& f : record.clearedCPList().flags()) ids.push_back(f.id);
        return ids;
    }
    SaveSandbox sandbox;
    LogCapture log;
};

TEST_F(SaveDataUpgradeTest, TheFurthestStarredStageBecomesTheProgressWithEveryEarlierCheckpointPassed) {
    struct Row {
        const char* name;
        SaveDataVersion version;
        std::vector<std::pair<const char*, int>> stages;
        const char* progress;
        bool canUnlock;
        std::vector<std::string> cleared;
    };
    // With S3 furthest, walking back along the route passes C2 and then C1, while the disabled OFF
    // and the other kind ALT are left out. S1 has no checkpoint before it, so its list is empty.
    // Without a star on a known stage, progress falls to S1, the first enabled stage, and nothing
    // can be unlocked.
    const std::vector<Row> rows = {
        {"version 0, s3 furthest",
         SaveDataVersion::v1_0_1,
         {{"S1", 1}, {"S2", 0}, {"S3", 1}},
         "S3",
         true,
         {"C2", "C1"}},
        {"version 1, s3 listed first",
         SaveDataVersion::v1_0_2,
         {{"S3", 1}, {"S1", 1}},
         "S3",
         true,
         {"C2", "C1"}},
        {"the furthest has no star", SaveDataVersion::v1_0_2, {{"S1", 1}, {"S4", 0}}, "S1", true, {}},
        {"no presented stars", SaveDataVersion::v1_0_2, {{"S2", 0}, {"S3", 0}}, "S1", false, {}},
        {"ids the route lacks", SaveDataVersion::v1_0_1, {{"GONE", 3}}, "S1", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerSaveData record = OldRecord(row.version, row.stages);
        // Drops the previous row's update line, which would otherwise satisfy the check for this
        // row.
        log.Clear();
        SaveDataVersionObserver::Validate(record);
        EXPECT_TRUE(log.Contains("Update savedata to version v1_0_3"));
        EXPECT_EQ(record.version(), SaveDataVersion::v1_0_3);
        EXPECT_EQ(record.currentProgressID(), row.progress);
        EXPECT_EQ(record.highestProgressID(), row.progress);
        EXPECT_EQ(record.canUnlockNextStage(), row.canUnlock);
        EXPECT_EQ(Cleared(record), row.cleared);
    }
}

TEST_F(SaveDataUpgradeTest, CurrentRecordsAndRecordsWithoutStagesAreLeftAsTheyAre) {
    // The star on S3 would move the progress if the upgrade ran, so the empty id shows that the
    // version alone stops it.
    PlayerSaveData current = OldRecord(SaveDataVersion::v1_0_3, {{"S3", 1}});
    SaveDataVersionObserver::Validate(current);
    EXPECT_EQ(current.currentProgressID(), "");
    EXPECT_TRUE(Cleared(current).empty());
    EXPECT_FALSE(log.Contains("Update savedata"));

    PlayerSaveData empty = OldRecord(SaveDataVersion::v1_0_1, {});
    // Without stages there is nothing to derive progress from: the id stays as it was, and only
    // the version moves on.
    empty.set_currentProgressID("kept");
    SaveDataVersionObserver::Validate(empty);
    EXPECT_EQ(empty.currentProgressID(), "kept");
    EXPECT_EQ(empty.version(), SaveDataVersion::v1_0_3);
}

TEST_F(SaveDataUpgradeTest, ARecordThatIsNotTheCachedOneIsUpgradedAgainstItsOwnCheckpoints) {
    auto cached = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // Only the cached record has C2 passed. An upgrade that looked there would take C2 as done and
    // leave it out of the other record.
    cached->clearedCPList().AddFlag("C2");

    PlayerSaveData other = OldRecord(SaveDataVersion::v1_0_1, {{"S3", 1}});
    SaveDataVersionObserver::Validate(other);
    EXPECT_EQ(Cleared(other), (std::vector<std::string>{"C2", "C1"}));
    EXPECT_EQ(Cleared(*cached), (std::vector<std::string>{"C2"})) << "the cached record is not touched";

    PlayerSaveData partly = OldRecord(SaveDataVersion::v1_0_1, {{"S3", 1}});
    // C1 is already present, so only C2 is added, behind it, and the order is the reverse of a
    // full upgrade.
    partly.clearedCPList().AddFlag("C1");
    SaveDataVersionObserver::UpdateToLatest(partly);
    EXPECT_EQ(Cleared(partly), (std::vector<std::string>{"C1", "C2"}));
    EXPECT_EQ(partly.version(), SaveDataVersion::v1_0_1) << "UpdateToLatest leaves the version";

    const MapWaypointDataList& route = *MVGameSettings::main()->waypointDataList();
    // The cached record lacks C1 while both upgraded ones hold it, so the answer tells whose
    // checkpoints the route consults.
    EXPECT_EQ(route.GetFirst(true, true, 2u)->id(), "C1")
        << "afterwards the route reads the cached record again";
}

}  // namespace
}  // namespace morvella::testing
