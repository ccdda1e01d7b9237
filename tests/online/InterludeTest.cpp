#include <gtest/gtest.h>

#include "core/runtime/MVVolatileData.h"
#include "online/InterludeProcessTrigger.h"
#include "online/NotificationStatDataStore.h"
#include "online/OnlineTestKit.h"
#include "startup/WaitForRoutine.h"

namespace morvella::testing {
namespace {

class InterludeTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        store = helper->sceneObject()->AddComponent<NotificationStatDataStore>();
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
        int warnings;
    };
    const Case cases[] = {
        {"ErrorCode 0", {{"ErrorCode", 0}}, 0},
        {"no ErrorCode", nlohmann::json::object(), 0},
        {"ErrorCode 3", {{"ErrorCode", 3}, {"Error", "x"}}, 1},
        {"not an object", nlohmann::json::array(), 0},
    };
    for (const Case& c : cases) {
        testing::LogCapture log;
        const size_t index = client.requests.size();
        bool done = false;
        auto object = engine::SceneObject::Create("Upload");
        auto* trigger = object->AddComponent<InterludeProcessTrigger>();
        const engine::RoutineHandle upload = trigger->StartRoutine(trigger->UploadScore());
        ASSERT_EQ(client.requests.size(), index + 1) << c.name;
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
    store->localStatDatas()[0].addValue = 4;
    auto object = engine::SceneObject::Create("Interlude");
    auto* trigger = object->AddComponent<InterludeProcessTrigger>();
    const engine::RoutineHandle route = trigger->StartRoutine(trigger->InterludeProcess_MainToMap());
    EXPECT_TRUE(harness->StepUntil([&] { return !route.IsRunning(); }, 120));
    EXPECT_TRUE(client.requests.empty());
    EXPECT_EQ(store->localStatDatas()[0].addValue, 4) << "kept for the next interlude";
}

}  // namespace
}  // namespace morvella::testing
