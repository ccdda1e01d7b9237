/*
 * Drives a notification store against a scripted backend whose requests stay open until the test
 * answers them, so the state between sending and reply can be checked. The fixture puts the store
 * on the online helper's scene object and builds one stage by hand. A test then starts the store's
 * routines, answers requests by index and steps frames so that the answers reach the waiting
 * routines. The last test leaves the scripted client aside and compares the game's own stage
 * settings with the names best scores are uploaded under.
 */
#include <gtest/gtest.h>

#include "map/MapWaypointData.h"
#include "map/MapWaypointDataList.h"
#include "map/WaypointTypeHelper.h"
#include "online/NotificationStatDataStore.h"
#include "online/OnlineTestKit.h"
#include "startup/WaitForRoutine.h"

namespace morvella::testing {
namespace {

using Type = NotificationStatData::NotificationType;

class NotificationStatDataStoreTest : public OnlineTest {
protected:
    void SetUp() override {
        // Must run first: it creates the helper whose scene object receives the store.
        OnlineTest::SetUp();
        store = helper->sceneObject()->AddComponent<NotificationStatDataStore>();
        stage = std::make_shared<MapWaypointData>();
        engine::ReadContext context("test");
        engine::ReadFields(nlohmann::json{{"_id", "S4"}}, *stage, context);
        auto settings = std::make_shared<StageStatSettings>();
        settings->playFabStatName = "Stage_004";
        stageSettings = settings;
        SetStageSettings(*stage, settings);
    }
    // Registers the settings as an asset under a path built from its statistic name, then lets the
    // waypoint read that path as its settings field. The asset is put first so that the path
    // already names something when the field is read. Two settings with the same statistic name
    // would share one path.
    static void SetStageSettings(MapWaypointData& waypoint,
                                 const std::shared_ptr<StageStatSettings>& settings) {
        const std::string path = "test/store/" + settings->playFabStatName;
        engine::Assets::Put(path, settings);
        engine::ReadContext context("test");
        engine::ReadFields(nlohmann::json{{"_statSettings", path}}, waypoint, context);
    }
    /// The stage's place request answered with this entry.
    static nlohmann::json StagePlace(int position) {
        return {{"FunctionResult",
                 {{"ErrorCode", 0},
                  {"MyEntry", {{"Position", position}}},
                  {"HasStatistics", true},
                  {"Version", 1},
                  {"Offset", 0}}}};
    }

    // Plain pointer: the component belongs to the helper's scene object, not to the fixture.
    NotificationStatDataStore* store = nullptr;
    std::shared_ptr<MapWaypointData> stage;
    std::shared_ptr<StageStatSettings> stageSettings;
};

// The records run parallel to the settings list, index for index. The lookup is compared by
// address, so it has to return the stored record itself and not a copy; callers can change the
// store through it.
TEST_F(NotificationStatDataStoreTest, OneRecordPerSettingsEntryInListOrder) {
    const auto all = MVGameSettings::main()->statSettingsList()->GetAll();
    ASSERT_EQ(store->localStatDatas().size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const NotificationStatData& record = store->localStatDatas()[i];
        EXPECT_EQ(record.settings, all[i]);
        EXPECT_FALSE(record.isEntry);
        EXPECT_EQ(record.bestPosition, NotificationStatData::UnknownPosition);
        EXPECT_EQ(store->GetStatData(all[i]->statType), &store->localStatDatas()[i]);
    }
    EXPECT_FALSE(store->canIfLogin());
}

TEST_F(NotificationStatDataStoreTest, UploadTakesTheAmountsAndPutsThemBackOnFailure) {
    ScriptedBackend& client = Script();
    client.LogIn();
    // The routine runs up to its first wait inside StartRoutine, so the request can be counted
    // without stepping a frame. This first request is left unanswered and keeps index 0; the later
    // uploads are 1 and 2.
    helper->StartRoutine(store->UploadStatsValue());
    ASSERT_EQ(client.Count("UpdatePlayerStatistics"), 1u) << "one request even with nothing to send";
    EXPECT_EQ(client.requests[0].body, (nlohmann::json{{"Statistics", nlohmann::json::array()}}));

    std::vector<NotificationStatData>& records = store->localStatDatas();
    records[0].addValue = 3;
    records[2].addValue = 5;
    records[2].settings->enabled = false;  // a disabled statistic's amount goes up too
    helper->StartRoutine(store->UploadStatsValue());
    // Restored before the next assertion, which could leave the test early: the settings object is
    // shared with the game's settings list.
    records[2].settings->enabled = true;
    ASSERT_EQ(client.requests.size(), 2u);
    // Records without an amount are left out, so entry 1 of the request belongs to record 2.
    EXPECT_EQ(client.requests[1].body["Statistics"].size(), 2u);
    EXPECT_EQ(client.requests[1].body["Statistics"][0]["StatisticName"],
              records[0].settings->playFabStatName);
    EXPECT_EQ(client.requests[1].body["Statistics"][1]["Value"], 5);
    EXPECT_EQ(records[0].addValue, 0) << "zeroed before the reply";
    EXPECT_EQ(records[2].addValue, 0);

    records[0].addValue = 2;  // a run that ended meanwhile
    harness->ExpectErrors("UpdatePlayerStatistics failed: ServiceUnavailable (1123)");
    client.Fail(1, 1123, "ServiceUnavailable");
    // Fail only queues the answer. The steps let the client hand it over and the upload routine
    // resume.
    harness->Step(3);
    // The failed amount is added to what came in since, not written over it: 3 sent plus 2 new
    // gives 5. Record 2 gained nothing meanwhile and returns to 5.
    EXPECT_EQ(records[0].addValue, 5);
    EXPECT_EQ(records[2].addValue, 5);
    EXPECT_EQ(harness->log().Count("ServiceUnavailable (1123)"), 1);

    helper->StartRoutine(store->UploadStatsValue());
    client.Reply(2, nlohmann::json::object());
    harness->Step(3);
    EXPECT_EQ(records[0].addValue, 0) << "kept at 0 after a success";
    EXPECT_EQ(records[2].addValue, 0);
}

TEST_F(NotificationStatDataStoreTest, StageRecordsOneInitialisationAtATime) {
    ScriptedBackend& client = Script();
    client.LogIn();
    store->StartInitializeStageStat(stage);
    // The second call finds the first one still open and must not send another request.
    store->StartInitializeStageStat(stage);
    EXPECT_TRUE(store->initializingStageStat());
    ASSERT_EQ(client.Count("ExecuteCloudScript"), 1u);

    bool waited = false;
    // The lambda takes the store and the flag as parameters because a coroutine keeps its
    // parameters in its own frame. Captures would live in the temporary closure, which is gone by
    // the time the routine resumes.
    helper->StartRoutine([](NotificationStatDataStore* s, bool* done) -> engine::Routine {
        co_await WaitForRoutine(s->StartRoutine(s->WaitInitializeStageStat()));
        *done = true;
    }(store, &waited));
    harness->Step(3);
    EXPECT_FALSE(waited) << "the card's mid-step waits for the record";
    client.Reply(0, StagePlace(12));
    EXPECT_TRUE(harness->StepUntil([&] { return waited; }, 60));
    EXPECT_FALSE(store->initializingStageStat());
    NotificationStatData* record = store->GetStageStatData(stage);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mapWaypointData, stage);
    EXPECT_EQ(record->bestPosition, 12);

    // Once the record is there, starting again sends nothing, even though no initialisation is
    // running.
    store->StartInitializeStageStat(stage);
    EXPECT_EQ(client.Count("ExecuteCloudScript"), 1u) << "the record exists";
}

// The scripted client is installed but never logged in. Starting the stage record must then leave
// nothing running, otherwise a routine waiting for it would have no reply to end it.
TEST_F(NotificationStatDataStoreTest, LoggedOutLeavesNoHandleAndNoWaitHangs) {
    Script();
    store->StartInitializeStageStat(stage);
    EXPECT_FALSE(store->initializingStageStat());
    EXPECT_EQ(store->GetStageStatData(stage), nullptr);
    bool waited = false;
    helper->StartRoutine([](NotificationStatDataStore* s, bool* done) -> engine::Routine {
        co_await WaitForRoutine(s->StartRoutine(s->WaitInitializeStageStat()));
        *done = true;
    }(store, &waited));
    EXPECT_TRUE(waited) << "ends while starting";

    // The general initialisation also ends without a request and leaves the store marked as not
    // initialised.
    helper->StartRoutine(store->InitializeStats());
    harness->Step(2);
    EXPECT_FALSE(store->isInitialized());
    EXPECT_TRUE(scripted->requests.empty());
}

TEST_F(NotificationStatDataStoreTest, FailedPlacesAreLoggedAndChangeNothing) {
    ScriptedBackend& client = Script();
    client.LogIn();
    harness->ExpectErrors("Ranking上の位置を取得できませんでした。");
    harness->ExpectErrors("ExecuteCloudScript failed");
    harness->ExpectErrors("GetPlayerStatistics failed");
    store->StartInitializeStageStat(stage);
    client.Fail(0, 1123, "ServiceUnavailable");
    harness->Step(3);
    EXPECT_EQ(store->GetStageStatData(stage), nullptr);
    EXPECT_EQ(harness->log().Count("Stage_004: Ranking上の位置を取得できませんでした。"), 1);

    helper->StartRoutine(store->UpdateStatsPosition());
    // Request 0 is already answered and is skipped. Failing a request only queues its answer, so
    // the vector does not grow during the loop.
    for (size_t i = 0; i < client.requests.size(); ++i)
        if (!client.requests[i].answered) client.Fail(i, 1123, "ServiceUnavailable");
    harness->Step(5);
    // A failure may let the routine go on to further requests, so a second round answers whatever
    // was opened since.
    for (size_t i = 0; i < client.requests.size(); ++i)
        if (!client.requests[i].answered) client.Fail(i, 1123, "ServiceUnavailable");
    harness->Step(5);
    // One message came from the stage above; at least one more has to come from the position
    // update.
    EXPECT_GE(harness->log().Count("Ranking上の位置を取得できませんでした。"), 2);
    EXPECT_FALSE(store->CheckIfNotificationIs());
}

TEST_F(NotificationStatDataStoreTest, NoticesPutTheCurrentStageFirst) {
    ScriptedBackend& client = Script();
    client.LogIn();
    store->StartInitializeStageStat(stage);
    client.Reply(0, StagePlace(40));
    harness->Step(3);
    // The first place read for the stage is only a starting point: 40 is stored without a notice.
    store->SetCurrentStageStat(stage);
    EXPECT_FALSE(store->CheckIfNotificationIs());

    std::vector<NotificationStatData>& records = store->localStatDatas();
    // Marked as entered at 40, so the move to 20 is judged as an improvement. Record 3 is left
    // without an entry and covers the first-time case.
    records[1].isEntry = true;
    records[1].SetPosition(40);
    store->UpdateStatData(records[1].settings->statType, 0, 20);
    store->UpdateStatData(records[3].settings->statType, 0, 3);
    store->GetStageStatData(stage)->UpdateCurrentPosition(5);
    ASSERT_TRUE(store->CheckIfNotificationIs());
    EXPECT_TRUE(store->IsAnyStatsNeedConfirm());
    // The stage was updated last but comes first because it is the current one. The others follow
    // in list order.
    const std::vector<NotificationStatData*> pending = store->GetDataToNeedNotification();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0], store->GetStageStatData(stage));
    EXPECT_EQ(pending[1], &records[1]);
    EXPECT_EQ(pending[2], &records[3]);

    // Clears the notice types only. CheckIfNotificationIs follows the type, while
    // IsAnyStatsNeedConfirm follows the separate needConfirm flag.
    store->TurnNotificationTypeToNone();
    EXPECT_FALSE(store->CheckIfNotificationIs());
    EXPECT_TRUE(store->IsAnyStatsNeedConfirm()) << "needConfirm stays";
    EXPECT_TRUE(store->GetStageStatData(stage)->needConfirm);
}

// Best scores go up under the positional name, boards are read under the settings' name.
TEST_F(NotificationStatDataStoreTest, EveryEnabledStageReadsItsBoardUnderTheNameItsBestGoesUpUnder) {
    std::vector<std::shared_ptr<MapWaypointData>> stages;
    MVGameSettings::main()->waypointDataList()->GetWaypointList(
        stages, true, true, WaypointTypeHelper::GetMask(WaypointType::Stage));
    ASSERT_GE(stages.size(), 10u);
    for (size_t i = 0; i < stages.size(); ++i) {
        ASSERT_NE(stages[i]->statSettings(), nullptr) << stages[i]->id();
        // The expected name comes from the place in the list, counted from one and padded to three
        // digits: index 3 gives Stage_004. Reordering or inserting stages therefore shifts the
        // expected names.
        EXPECT_EQ(stages[i]->statSettings()->playFabStatName, fmt::format("Stage_{:03}", i + 1))
            << stages[i]->id();
        EXPECT_EQ(MVPlayFabHelper::GetCurrentStageStatisticId(stages[i]->id()),
                  stages[i]->statSettings()->playFabStatName);
    }
    EXPECT_EQ(harness->log().CountAtLeast(engine::LogLevel::Warning), 0)
        << "the woken store found no mismatch";

    // Both names are put back before the checks, since the settings are shared assets. Index 4 can
    // be restored from a literal because the loop above has just confirmed it.
    const std::string kept = stages[2]->statSettings()->playFabStatName;
    stages[2]->statSettings()->playFabStatName = "Stage_300";
    stages[4]->statSettings()->playFabStatName = "Stage_500";
    NotificationStatDataStore::WarnOfStageNameMismatch();
    stages[2]->statSettings()->playFabStatName = kept;
    stages[4]->statSettings()->playFabStatName = "Stage_005";
    EXPECT_EQ(harness->log().CountAtLeast(engine::LogLevel::Warning), 1) << "one warning for two";
    EXPECT_TRUE(harness->log().Contains("Stage_300"));
}

}  // namespace
}  // namespace morvella::testing
