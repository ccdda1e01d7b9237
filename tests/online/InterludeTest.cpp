/*
 * Tests the route that runs between a finished stage and the next scene: log in, send the
 * statistics, upload the best score, refresh the standings, change scene. One fixture answers
 * requests by hand, to compare exact bodies and replies. The other uses the embedded backend,
 * whose failure injector also records the order of requests. Subclasses of the trigger replace the
 * scene change or the automatic start, so nothing is really loaded. The save, the process and the
 * pending amounts must be set before a route starts.
 */
#include <gtest/gtest.h>

#include "core/runtime/MVVolatileData.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "online/InterludeProcessTrigger.h"
#include "online/NotificationStatDataStore.h"
#include "online/OnlineTestKit.h"
#include "startup/SelectiveSceneLoader.h"
#include "startup/WaitForRoutine.h"

namespace morvella::testing {

/// Records the scene changes the routes ask for, with their frame.
class RecordingInterlude : public InterludeProcessTrigger {
public:
    struct Change {
        std::string scene;
        int frame;
    };
    std::vector<Change> changes;
    int startFrame = -1;

protected:
    void Start() override {
        // Noted before the base Start launches the route, so frame differences count from its very
        // beginning.
        startFrame = engine::Time::frameCount();
        InterludeProcessTrigger::Start();
    }
    // Does not call the base class, so no scene loads and the test's objects stay in place.
    void ChangeScene(const std::string& name) override {
        changes.push_back({name, engine::Time::frameCount()});
    }
};

/// Runs only the steps a test starts: its own route never starts.
class IdleInterlude : public InterludeProcessTrigger {
protected:
    void Start() override {}
};

MV_REGISTER_COMPONENT(RecordingInterlude);
MV_REGISTER_COMPONENT(IdleInterlude);

namespace {

class InterludeTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        store = helper->sceneObject()->AddComponent<NotificationStatDataStore>();
        // S02 is the current stage with a saved best of 9000; the upload is expected to send that
        // value as Stage_002.
        Save()->set_currentProgressID("S02");
        Save()->stageSaveDataList().AddStageSaveData("S02");
        Save()->stageSaveDataList().GetStageSaveData("S02")->set_score(9000);
    }
    NotificationStatDataStore* store = nullptr;
};

TEST_F(InterludeTest, TheBestScoreGoesUpUnderThePositionalName) {
    ScriptedBackend& client = Script();
    client.LogIn();
    struct Case {
        const char* name;
        nlohmann::json result;
        // Only a nonzero ErrorCode is worth a warning. A missing code, or a result that is not
        // even an object, passes quietly and must not stop the routine.
        int warnings;
    };
    const Case cases[] = {
        {"ErrorCode 0", {{"ErrorCode", 0}}, 0},
        {"no ErrorCode", nlohmann::json::object(), 0},
        {"ErrorCode 3", {{"ErrorCode", 3}, {"Error", "x"}}, 1},
        {"not an object", nlohmann::json::array(), 0},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so warnings of an earlier one are not counted again.
        testing::LogCapture log;
        // The client keeps the requests of earlier cases, so the size before the send is the index
        // of the request this case makes.
        const size_t index = client.requests.size();
        bool done = false;
        auto object = engine::SceneObject::Create("Upload");
        auto* trigger = object->AddComponent<IdleInterlude>();
        // The routine runs up to its first wait inside StartRoutine, which is why the request can
        // be checked before any frame is stepped.
        const engine::RoutineHandle upload = trigger->StartRoutine(trigger->UploadScore());
        ASSERT_EQ(client.requests.size(), index + 1) << c.name;
        // Compared as text, so the order of the keys counts as well as their values.
        EXPECT_EQ(
            client.requests[index].body.dump(),
            R"({"FunctionName":"UploadScoreWithAntiCheat","FunctionParameter":{"StatisticName":"Stage_002","Value":9000},"GeneratePlayStreamEvent":false})")
            << "the saved best, not this run's score";
        client.Reply(index, {{"FunctionResult", c.result}});
        done = harness->StepUntil([&] { return !upload.IsRunning(); }, 60);
        EXPECT_TRUE(done) << c.name;
        EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), c.warnings) << c.name;
        if (c.warnings) {
            EXPECT_TRUE(log.Contains("x")) << c.name;
        }
    }
}

TEST_F(InterludeTest, OnlineServicesOffSendsNothing) {
    ScriptedBackend& client = Script();
    client.LogIn();
    Save()->set_enableOnlineServices(false);
    // An amount not yet sent. With online services off the route must neither send it nor clear
    // it, or the player's progress would be lost.
    store->localStatDatas()[0].addValue = 4;
    auto object = engine::SceneObject::Create("Interlude");
    auto* trigger = object->AddComponent<InterludeProcessTrigger>();
    const engine::RoutineHandle route = trigger->StartRoutine(trigger->InterludeProcess_MainToMap());
    EXPECT_TRUE(harness->StepUntil([&] { return !route.IsRunning(); }, 120));
    EXPECT_TRUE(client.requests.empty());
    EXPECT_EQ(store->localStatDatas()[0].addValue, 4) << "kept for the next interlude";
}

/// The whole route on the embedded backend, with an account of this save logged out, as at a
/// program start: each request is noted (a server function by its name) and may be failed.
class InterludeRouteTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        store = helper->sceneObject()->AddComponent<NotificationStatDataStore>();
        // The name is noted before a failure is decided, so failed requests are in the list too.
        // The hook runs in between and can change settings at a chosen request.
        embedded->set_failureInjector([this](const std::string& operation, const nlohmann::json& body) {
            const std::string name =
                operation == "ExecuteCloudScript" ? body.value("FunctionName", operation) : operation;
            requests.push_back(name);
            if (onRequest) onRequest(name);
            std::optional<backend::BackendError> error;
            if (name == failing) error = Unavailable();
            return error;
        });
        // The same id as the account made below, so the route's login finds an existing account.
        Save()->set_playerID("120000-route");
        bool made = false;
        embedded->LoginWithCustomID(
            {"120000-route", true}, [&](const auto&) { made = true; }, [](const auto&) {});
        ASSERT_TRUE(harness->StepUntil([&] { return made; }, 10));
        MVPlayFabHelper::Logout();
        // Drops the login made for this preparation. Each recorded list then starts with the
        // route's own first request.
        requests.clear();

        stage = MVGameSettings::main()->waypointDataList()->GetWaypointData("S02");
        ASSERT_TRUE(stage && stage->statSettings());
        Save()->set_currentProgressID("S02");
        Save()->stageSaveDataList().AddStageSaveData("S02");
        Save()->stageSaveDataList().GetStageSaveData("S02")->set_score(9000);
        store->SetCurrentStageStat(stage);
        // Gives the route something to send. A completed route leaves 0 here, and one that fails
        // at the login leaves 4.
        store->localStatDatas()[0].addValue = 4;
    }
    /// Runs the route as the scene starts it; answers the changes it asked for.
    std::vector<RecordingInterlude::Change> Run(InterludeProcess process = InterludeProcess::MainToMap) {
        // Set before the trigger is created, because its Start chooses the route from this value.
        MVVolatileData::set_interludeProcess(process);
        auto* trigger = engine::SceneObject::Create("Interlude")->AddComponent<RecordingInterlude>();
        EXPECT_TRUE(harness->StepUntil([&] { return !trigger->changes.empty(); }, 300));
        // A few more frames, so that a second, unwanted scene change would show up in the list.
        harness->Step(3);
        start = trigger->startFrame;
        // This value is shared by the whole program, so it is put back for the tests that follow.
        MVVolatileData::set_interludeProcess(InterludeProcess::MainToMap);
        return trigger->changes;
    }
    /// The requests with repeats in a row folded into one (the statistics' places go out one
    /// per statistic).
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        // Only neighbours are folded: A A B A gives A B A, so a request repeated at a later stage
        // stays visible.
        for (const std::string& name : requests)
            if (steps.empty() || steps.back() != name) steps.push_back(name);
        return steps;
    }
    size_t Count(const std::string& name) const {
        return static_cast<size_t>(std::count(requests.begin(), requests.end(), name));
    }

    NotificationStatDataStore* store = nullptr;
    std::shared_ptr<MapWaypointData> stage;
    std::vector<std::string> requests;
    // Compared with the noted name, so a server function is failed by its own name and not as
    // ExecuteCloudScript.
    std::string failing;
    std::function<void(const std::string&)> onRequest;
    int start = 0;
};

TEST_F(InterludeRouteTest, TheWholeRouteSendsTheRunThenChangesToTheMap) {
    const auto changes = Run();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].scene, "Map");
    // The last three entries repeat earlier ones on purpose: once the score is uploaded, the
    // places, the statistics and the stage record are read again, since the first replies are out
    // of date.
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{
                  "LoginWithCustomID", "GetLeaderboardAroundPlayer", "GetPlayerStatistics",
                  "UpdatePlayerStatistics", "GetNotificationEntryWithAntiCheat", "UploadScoreWithAntiCheat",
                  "GetLeaderboardAroundPlayer", "GetPlayerStatistics", "GetNotificationEntryWithAntiCheat"}));
    EXPECT_TRUE(store->isInitialized());
    EXPECT_EQ(store->localStatDatas()[0].addValue, 0);
    NotificationStatData* record = store->GetStageStatData(stage);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isEntry) << "the uploaded best put the player on the stage's board";
    // No other account has a score on this stage, so the uploaded one stands first, at 0.
    EXPECT_EQ(record->position, 0);
    // Half a second at 60 frames a second is 30 frames. The replies take frames as well, so this
    // is a lower bound.
    EXPECT_GE(changes[0].frame - start, 30) << "the half second of real time between upload and refresh";
}

TEST_F(InterludeRouteTest, AKnownStageRecordIsNotAskedForAgain) {
    // Logs in and loads the stage record before the route runs. The login has to finish first,
    // because the record is asked for as the logged-in player.
    const engine::RoutineHandle login = helper->StartRoutine(helper->ProcessAccountConnection(false));
    ASSERT_TRUE(harness->StepUntil([&] { return !login.IsRunning(); }, 30));
    store->StartInitializeStageStat(stage);
    ASSERT_TRUE(harness->StepUntil([&] { return !store->initializingStageStat(); }, 30));
    ASSERT_NE(store->GetStageStatData(stage), nullptr);
    // Leaves out the requests of the preparation, so the counts below belong to the route alone.
    requests.clear();
    Run();
    // The whole route asks for this record twice, before the upload and after it. With the record
    // already known, the first request is left out.
    EXPECT_EQ(Count("GetNotificationEntryWithAntiCheat"), 1u) << "only the refresh of step 8";
    EXPECT_EQ(Count("UploadScoreWithAntiCheat"), 1u);
}

TEST_F(InterludeRouteTest, AFailedLoginGoesStraightToTheMapAndKeepsTheAmounts) {
    failing = "LoginWithCustomID";
    // Announces the error that the failed login will log, as it is part of this test.
    harness->ExpectErrors("LoginWithCustomID");
    const auto changes = Run();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].scene, "Map");
    // Compares the raw list instead of the folded one, so a second login attempt would show as
    // well.
    EXPECT_EQ(requests, (std::vector<std::string>{"LoginWithCustomID"}));
    EXPECT_EQ(store->localStatDatas()[0].addValue, 4) << "sent by the next interlude";
    EXPECT_FALSE(store->isInitialized());
}

TEST_F(InterludeRouteTest, OnlineServicesSwitchedOffMidRouteSendNothingMore) {
    onRequest = [this](const std::string& name) {
        // The switch goes off while the update is being handled, so that request is still in the
        // list. The stage record, the upload and the refresh that would follow are not sent.
        if (name == "UpdatePlayerStatistics") Save()->set_enableOnlineServices(false);
    };
    const auto changes = Run();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].scene, "Map");
    EXPECT_EQ(Steps(), (std::vector<std::string>{"LoginWithCustomID", "GetLeaderboardAroundPlayer",
                                                 "GetPlayerStatistics", "UpdatePlayerStatistics"}));
    // The stage record comes after the update in the route, so it was not asked for and the store
    // has none.
    EXPECT_EQ(store->GetStageStatData(stage), nullptr);
}

TEST_F(InterludeRouteTest, OnlineServicesOffSinceTheStartChangeToTheMapWithoutARequest) {
    // Already off when the route begins, so unlike a switch in the middle, not even the login goes
    // out.
    Save()->set_enableOnlineServices(false);
    const auto changes = Run();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].scene, "Map");
    EXPECT_TRUE(requests.empty());
}

TEST_F(InterludeRouteTest, TheWayToTheCreditsChangesAFrameAfterTheStartAndNothingOnline) {
    const auto changes = Run(InterludeProcess::MainToCredit);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].scene, "Credit");
    // This route waits one frame and has no half second pause, so the difference is exact and not
    // a lower bound.
    EXPECT_EQ(changes[0].frame - start, 1);
    EXPECT_TRUE(requests.empty());
}

TEST_F(InterludeRouteTest, EachRouteWaitsForTheRunningSceneChangeBeforeItsOwn) {
    // The change into "Interlude" is still fading in when the scene's route starts.
    Save()->set_enableOnlineServices(false);
    auto* loader = engine::SceneObject::Create("Loader")->AddComponent<SelectiveSceneLoader>();
    const struct {
        InterludeProcess process;
        const char* scene;
    } cases[] = {{InterludeProcess::MainToMap, "Map"}, {InterludeProcess::MainToCredit, "Credit"}};
    for (const auto& c : cases) {
        // While this hold exists the loader counts a change as running, so the test decides when
        // it ends.
        SelectiveSceneLoader::Hold running = loader->HoldTransitions();
        MVVolatileData::set_interludeProcess(c.process);
        auto* trigger = engine::SceneObject::Create("Interlude")->AddComponent<RecordingInterlude>();
        // With online services off, nothing but the hold can delay the change. The way to the
        // credits needs a single frame otherwise, so twenty are plenty to reveal one made too
        // early.
        harness->Step(20);
        EXPECT_TRUE(trigger->changes.empty()) << c.scene << ": asked while the change runs";
        running.Release();
        // Two frames are enough for the route to notice the release and ask for its own change.
        harness->Step(2);
        ASSERT_EQ(trigger->changes.size(), 1u) << c.scene;
        EXPECT_EQ(trigger->changes[0].scene, c.scene);
        // Removes this trigger before the next case adds its own to the scene.
        engine::Destroy(trigger->sceneObject());
    }
    MVVolatileData::set_interludeProcess(InterludeProcess::MainToMap);
    EXPECT_TRUE(requests.empty());
}

}  // namespace
}  // namespace morvella::testing
