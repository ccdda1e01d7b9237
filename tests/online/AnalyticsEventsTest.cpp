/*
 * Checks when each analytics event is sent, under which name and with which exact JSON. The
 * fixture builds a small route as assets, makes settings that point to it the main ones, and adds
 * a sender that records events instead of passing them on. Tests write stage records into the save
 * and call the static helpers, which draw on the save and the route and hand the event to the
 * sender. The last test adds the real sender and reads the log file back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "map/MapWaypointDataList.h"
#include "online/AnalyticsSender.h"
#include "online/MVAnalyticsHelper.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

struct Sent {
    std::string name;
    nlohmann::ordered_json parameters;
};

class RecordingSender : public BaseAnalyticsHelper {
public:
    std::vector<Sent> events;
    void SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) override {
        events.push_back({name, parameters});
    }
};

class AnalyticsEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<Harness>(HarnessOptions{.privateDataFolder = true});
        route = std::make_shared<MapWaypointDataList>();
        // Indexes count within a kind, not along the route: S1 and S2 are stages 0 and 1 although
        // C1 lies between them, and C1 and C2 are checkpoints 0 and 1 although one is an
        // AltCheckpoint.
        Add("S1", WaypointType::Stage, true, {});
        Add("C1", WaypointType::Checkpoint, true, {{"_numOfRequiredStar", 40}});
        Add("S2", WaypointType::Stage, true, {{"_scoreAchievements", {4000, 5000, 6000}}});
        Add("C2", WaypointType::AltCheckpoint, true, {{"_numOfRequiredStar", 0}});
        Add("C3", WaypointType::Checkpoint, false, {});
        engine::Assets::Put("test/analytics/Route", route);
        settings = std::make_shared<MVGameSettings>();
        engine::ReadContext context("test");
        // The settings take the route by asset path, so the route has to be registered before this
        // read.
        engine::ReadFields(nlohmann::json{{"_waypointDataList", "test/analytics/Route"}}, *settings, context);
        ASSERT_EQ(settings->waypointDataList(), route);
        MVGameSettings::set_main(settings);
        sender = engine::SceneObject::Create("OnlineServices")->AddComponent<RecordingSender>();
        Save()->set_enableAnalytics(true);
        Save()->set_enableOnlineServices(true);
    }
    void TearDown() override {
        MVGameSettings::set_main(nullptr);
        harness.reset();
    }
    // Adds one waypoint at the end of the route, so the order of the calls is the route's order.
    // The asset is registered under its path before the list item refers to it.
    void Add(const char* id, WaypointType type, bool enabled, nlohmann::json fields) {
        auto w = std::make_shared<MapWaypointData>();
        fields["_id"] = id;
        fields["_waypointType"] = static_cast<int>(type);
        fields["_enabled"] = enabled;
        engine::ReadContext context("test");
        engine::ReadFields(fields, *w, context);
        const std::string path = std::string("test/analytics/") + id;
        engine::Assets::Put(path, w);
        ReorderableObjectList::Item item;
        item.value = engine::AssetRef(path);
        route->list().items.push_back(item);
    }
    static std::shared_ptr<PlayerSaveData> Save() { return SaveDataStream::TryGetOrLoadPlayerSaveData(); }
    /// A stage record with this many plays and coins.
    static void Played(const char* id, int plays, int coins) {
        StageSaveDataList& list = Save()->stageSaveDataList();
        list.AddStageSaveData(id);
        StageSaveData* entry = list.GetStageSaveData(id);
        entry->set_playCount(plays);
        // Each coin has its own flag name, S10 and S11 for two coins of S1, so that no two coins
        // of a stage share a flag.
        for (int i = 0; i < coins; ++i)
            entry->collection().AddCollectionFlag(std::string(id) + std::to_string(i));
    }

    std::unique_ptr<Harness> harness;
    std::shared_ptr<MapWaypointDataList> route;
    std::shared_ptr<MVGameSettings> settings;
    RecordingSender* sender = nullptr;
};

TEST_F(AnalyticsEventsTest, EverySendNeedsConsentAndOnlineServices) {
    struct Case {
        bool consent;
        bool online;
        size_t events;
    };
    const Case cases[] = {{true, false, 0}, {false, true, 0}, {false, false, 0}, {true, true, 4}};
    // The short SendStageClearEvent names no stage and takes it from the route's selection;
    // without one it would send nothing and the full count would be 5 instead of 6.
    route->set_selected(route->GetWaypointData("S2"));
    for (const Case& c : cases) {
        sender->events.clear();
        Save()->set_enableAnalytics(c.consent);
        Save()->set_enableOnlineServices(c.online);
        MVAnalyticsHelper::SendAppStartEvent();
        MVAnalyticsHelper::SendStageClearEvent(100);
        MVAnalyticsHelper::SendCheckpointReachedEvent("C1");
        MVAnalyticsHelper::SendStageClearEvent("S2", 1, 100, 0, 0, 1, 1);
        MVAnalyticsHelper::SendLevelStartEvent("S2");
        MVAnalyticsHelper::SendLevelEndEvent("S2");
        EXPECT_EQ(sender->events.size(), c.events + (c.events ? 2 : 0)) << c.consent << c.online;
    }
    // The last row left both switches on, so the empty id is what holds these two back.
    sender->events.clear();
    MVAnalyticsHelper::SendLevelStartEvent("");
    MVAnalyticsHelper::SendLevelEndEvent("");
    EXPECT_TRUE(sender->events.empty()) << "an empty id";
}

TEST_F(AnalyticsEventsTest, StageClearOfAFirstRun) {
    // Plays add up over both stages, 3 + 1 = 4, while coins count for the cleared stage alone, 4
    // and not 6. The score of 5000 reaches the marks 4000 and 5000 but not 6000, so the
    // achievement is 2: an equal score counts.
    Played("S1", 3, 2);
    Played("S2", 1, 4);
    route->set_selected(route->GetWaypointData("S2"));
    testing::LogCapture log;
    MVAnalyticsHelper::SendStageClearEvent(5000);
    ASSERT_EQ(sender->events.size(), 1u);
    EXPECT_EQ(sender->events[0].name, "Stage Clear");
    // Compared as text, which also fixes the order of the keys; ordered_json keeps insertion order
    // where plain json would sort them.
    EXPECT_EQ(sender->events[0].parameters.dump(),
              R"j({"Stage ID":"S2","Stage Index":1,"Stage Score":5000,"Stage Score Achievement":2,)j"
              R"j("Total Coin (per Stage)":4,"Total Play Count":4,"Stage Play Count":1})j");
    EXPECT_TRUE(
        log.Contains("Send stage clear event : \nstage id = S2, \nstage index = 1, \nscore = 5000, "
                     "\nscore achivement = 2, \ncoin count = 4, \ntotal play count = 4, "
                     "\nplay count per stage = 1"));
}

TEST_F(AnalyticsEventsTest, StageClearOnlyForAStage) {
    route->set_selected(route->GetWaypointData("C1"));
    MVAnalyticsHelper::SendStageClearEvent(5000);
    route->set_selected(nullptr);
    MVAnalyticsHelper::SendStageClearEvent(5000);
    EXPECT_TRUE(sender->events.empty());
}

TEST_F(AnalyticsEventsTest, CheckpointReached) {
    Played("S1", 1, 10);
    Played("S2", 1, 20);
    struct Case {
        const char* id;
        const char* parameters;  // empty: nothing sent
    };
    // Coins add up over both stages, 10 + 20 = 30. C1 asks for 40, which gives 30 / 40 = 0.75; C2
    // asks for 0 and gives 1.0 instead of a division by zero. A stage id and an id that is not on
    // the route send nothing.
    const Case cases[] = {
        {"C1",
         R"j({"Checkpoint ID":"C1","Checkpoint Index":0,"Total Coin (Checkpoint)":30,"Coin Progress":0.75})j"},
        {"C2",
         R"j({"Checkpoint ID":"C2","Checkpoint Index":1,"Total Coin (Checkpoint)":30,"Coin Progress":1.0})j"},
        {"S1", ""},
        {"nowhere", ""},
    };
    for (const Case& c : cases) {
        sender->events.clear();
        MVAnalyticsHelper::SendCheckpointReachedEvent(c.id);
        if (!*c.parameters) {
            EXPECT_TRUE(sender->events.empty()) << c.id;
            continue;
        }
        ASSERT_EQ(sender->events.size(), 1u) << c.id;
        EXPECT_EQ(sender->events[0].name, "Checkpoint Reached");
        EXPECT_EQ(sender->events[0].parameters.dump(), c.parameters);
        EXPECT_TRUE(sender->events[0].parameters["Coin Progress"].is_number_float());
    }
    testing::LogCapture log;
    MVAnalyticsHelper::SendCheckpointReachedEvent("C1");
    EXPECT_TRUE(
        log.Contains("Send checkpoint reached event :\n checkpoint id = C1,\n checkpoint index = 0,\n "
                     "coin count = 30,\n coin progress = 0.75"));
}

// A stage clear fills seven keys. If the dictionary were shared and not emptied, they would turn
// up again in the Level Start event, which must hold the stage id alone.
TEST_F(AnalyticsEventsTest, EachEventStartsFromAnEmptyDictionary) {
    MVAnalyticsHelper::SendStageClearEvent("S2", 1, 100, 0, 0, 1, 1);
    MVAnalyticsHelper::SendLevelStartEvent("S2");
    MVAnalyticsHelper::SendAppStartEvent("1.2.3", "Linux");
    ASSERT_EQ(sender->events.size(), 3u);
    EXPECT_EQ(sender->events[1].name, "Level Start");
    EXPECT_EQ(sender->events[1].parameters.dump(), R"j({"Stage ID":"S2"})j");
    EXPECT_EQ(sender->events[2].name, "App Start");
    EXPECT_EQ(sender->events[2].parameters.dump(), R"j({"Version":"1.2.3","Platform":"Linux"})j");
}

TEST_F(AnalyticsEventsTest, TheSenderWritesToTheEngineSink) {
    engine::SceneObject::Create("Sender")->AddComponent<AnalyticsSender>();  // wakes last: the one used
    const std::filesystem::path file = harness->dataFolder() / "events.jsonl";
    engine::Analytics::Main().set_logPath(file);
    MVAnalyticsHelper::SendCheckpointReachedEvent("C1");
    MVAnalyticsHelper::SendAppStartEvent("1.2.3", "Linux");
    // The sink is reached through a static accessor and outlasts this block, so its path is
    // cleared before the file is read and later events do not go there.
    engine::Analytics::Main().set_logPath({});

    std::ifstream in(file);
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "Checkpoint Reached");
    // No stage was played here, so the coins are 0 and the progress is 0 / 40 = 0.0, still written
    // as a float.
    EXPECT_EQ(
        lines[0]["parameters"].dump(),
        R"j({"Checkpoint ID":"C1","Checkpoint Index":0,"Total Coin (Checkpoint)":0,"Coin Progress":0.0})j");
    EXPECT_EQ(lines[1]["event"], "App Start");
    EXPECT_EQ(lines[1]["parameters"].dump(), R"j({"Version":"1.2.3","Platform":"Linux"})j");
}

}  // namespace
}  // namespace morvella::testing
