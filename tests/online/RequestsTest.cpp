/*
 * Starts the helper's request routines and checks which requests reach the client, what the
 * callbacks receive and in which frame they run. Most tests put a scripted client in place, which
 * records requests by index and gets its answers from the test through Reply or Fail; one test
 * runs on the embedded backend instead. A started routine runs up to its first wait inside
 * StartRoutine, so requests can be checked straight away, while a reply is noticed only when the
 * harness steps a frame. Requests for a player's own places also need a saved player id, so tests
 * that send them set one first.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "map/MapWaypointDataList.h"
#include "online/OnlineTestKit.h"

namespace morvella::testing {
namespace {

using Info = MVPlayFabHelper::PlayerStatisticsInfo;

// Adds nothing to OnlineTest, so the helper, harness, embedded backend and save used below all
// come from there; the type only gives these tests a suite name of their own.
class RequestsTest : public OnlineTest {};

// Logged out (and, where asked, without a saved id): the callback comes at once, false and
// empty, and nothing is sent.
TEST_F(RequestsTest, FailedPreconditionsCallBackAtOnceWithoutARequest) {
    ScriptedBackend& client = Script();
    struct Case {
        const char* name;
        bool loggedIn;
        /// Starts the routine in the statement that makes it, so its callback outlives the start.
        std::function<void(MVPlayFabHelper& host, bool& called, bool& ok)> start;
    };
    // CreateAccount is the odd one out: being logged in is what stops it. The two rename and
    // update cases stop because nobody is logged in, and the last three are logged in but have no
    // saved player id.
    const Case cases[] = {
        {"CreateAccount while logged in", true,
         [](MVPlayFabHelper& host, bool& called, bool& ok) {
             host.StartRoutine(
                 MVPlayFabHelper::CreateAccount([&](bool o, const std::string& id, auto* r, auto* e) {
                     called = true;
                     // Folds all outputs into one flag: it stays false only if the result is
                     // false, the id is empty and both pointers are null. The other cases do the
                     // same with what their callbacks get.
                     ok = o || !id.empty() || r || e;
                 }));
         }},
        {"Login without an id", false,
         [](MVPlayFabHelper& host, bool& called, bool& ok) {
             host.StartRoutine(MVPlayFabHelper::Login("x", [&](bool o, auto* r, auto* e) {
                 called = true;
                 ok = o || r || e;
             }));
         }},
        {"Rename logged out", false,
         [](MVPlayFabHelper& host, bool& called, bool& ok) {
             host.StartRoutine(MVPlayFabHelper::Rename("Name", [&](bool o, auto* r, auto* e) {
                 called = true;
                 ok = o || r || e;
             }));
         }},
        {"UpdateStatistics logged out", false,
         [](MVPlayFabHelper& host, bool& called, bool& ok) {
             host.StartRoutine(MVPlayFabHelper::UpdateStatistics({{"a", 1}}, [&](bool o, auto* r, auto* e) {
                 called = true;
                 ok = o || r || e;
             }));
         }},
        {"GetPlayerStatisics logged out", false,
         [](MVPlayFabHelper& host, bool& called, bool& ok) {
             host.StartRoutine(MVPlayFabHelper::GetPlayerStatisics(
                 std::vector<std::string>{"a"},
                 MVPlayFabHelper::PlayerStatisticsCallback([&](bool o, auto* r, auto* e) {
                     called = true;
                     ok = o || r || e;
                 })));
         }},
        {"GetStatisticsEntries without an id", true,
         [](MVPlayFabHelper& host, bool& called, bool& ok) {
             host.StartRoutine(MVPlayFabHelper::GetStatisticsEntries("a", 0, 100, [&](bool o, auto* r) {
                 called = true;
                 ok = o || r;
             }));
         }},
        {"GetLeaderboardAroundPlayer without an id", true,
         [](MVPlayFabHelper& host, bool& called, bool& ok) {
             host.StartRoutine(MVPlayFabHelper::GetLeaderboardAroundPlayer("a", 1, [&](bool o, auto* r) {
                 called = true;
                 ok = o || r;
             }));
         }},
        {"GetLeaderboardsAroundPlayer without an id", true,
         [](MVPlayFabHelper& host, bool& called, bool& ok) {
             host.StartRoutine(
                 MVPlayFabHelper::GetLeaderboardsAroundPlayer({"a"}, [&](bool o, const auto& replies) {
                     called = true;
                     ok = o || !replies.empty();
                 }));
         }},
    };
    for (const Case& c : cases) {
        // Drops the login left by the case before, so each case starts from the state its own flag
        // asks for.
        client.ForgetAllCredentials();
        if (c.loggedIn) client.LogIn();
        // Starting from true means the check below passes only if the callback really wrote false.
        bool called = false, ok = true;
        c.start(*helper, called, ok);
        // No frame is stepped between the start and this check, so the callback must have run
        // inside StartRoutine.
        EXPECT_TRUE(called) << c.name << ": in the frame it started";
        EXPECT_FALSE(ok) << c.name;
        // The list is shared by all cases and never cleared, so the first case that sends
        // something also makes the later ones fail; read the first name reported.
        EXPECT_TRUE(client.requests.empty()) << c.name;
    }
    // Logged out, the single upload neither sends nor calls back.
    client.ForgetAllCredentials();
    bool called = false;
    helper->StartRoutine(helper->ProcessUploadValueToStatistics(
        "HoopsCleared", 3, [&](bool, auto*, auto*) { called = true; }, false));
    // Stepping gives a late callback or request the chance to show up; without it the two checks
    // below would only cover the frame of the start.
    harness->Step(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(client.requests.empty());
}

// Answers three requests in reverse order with one failure among them, so a list built by order of
// arrival would differ from one built by order of the names asked for.
TEST_F(RequestsTest, ManyPlacesAtOnceMatchRepliesByTheirCallerValue) {
    ScriptedBackend& client = Script();
    client.LogIn();
    // Without a saved id the routine would call back false at once and send nothing.
    Save()->set_playerID("123456-id");
    int calls = 0, callFrame = 0;
    bool ok = false;
    std::vector<std::optional<MVPlayFabHelper::LeaderboardResult>> replies;
    helper->StartRoutine(
        MVPlayFabHelper::GetLeaderboardsAroundPlayer({"a", "b", "c"}, [&](bool o, const auto& r) {
            ++calls;
            ok = o;
            replies = r;
            callFrame = engine::Time::frameCount();
        }));
    // Must stop the test on failure, since the replies below address requests 0 to 2 by index.
    ASSERT_EQ(client.requests.size(), 3u) << "all in flight together";
    for (const auto& request : client.requests) {
        EXPECT_EQ(request.operation, "GetLeaderboardAroundPlayer");
        EXPECT_EQ(request.body["MaxResultsCount"], 1);
        EXPECT_TRUE(request.withTicket);
    }
    auto place = [](int position) {
        // The innermost pairs form one object and the braces around them an array, so the reply
        // holds a leaderboard with a single entry.
        return nlohmann::json{{"Version", 2}, {"Leaderboard", {{{"Position", position}, {"StatValue", 1}}}}};
    };
    // The answers arrive as 30, failure, 10 for the names c, b, a. Matched to their names they
    // must read 10, nothing, 30.
    client.Reply(2, place(30));
    harness->Step(1);
    client.Fail(1);
    harness->Step(1);
    client.Reply(0, place(10));
    harness->Step(1);
    // Read after the step in which the last reply was noticed, so it names the frame of the check
    // that found nothing pending.
    const int lastReplyFrame = engine::Time::frameCount();
    harness->Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callFrame, lastReplyFrame + 1) << "one frame after the check that found none pending";
    // One failed request does not fail the whole call; the overall result stays true.
    EXPECT_TRUE(ok);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0]->Leaderboard[0].Position, 10);
    // The failed name keeps its slot as an empty optional, so the list still lines up with the
    // names by index.
    EXPECT_FALSE(replies[1]);
    EXPECT_EQ(replies[2]->Leaderboard[0].Position, 30);

    // No names: one frame after the call, an empty list.
    calls = 0;
    // Taken before the start, because even with nothing to wait for the callback comes in the next
    // frame and not inside the call, unlike a failed precondition.
    const int start = engine::Time::frameCount();
    helper->StartRoutine(MVPlayFabHelper::GetLeaderboardsAroundPlayer({}, [&](bool o, const auto& r) {
        ++calls;
        ok = o && r.empty();
        callFrame = engine::Time::frameCount();
    }));
    harness->Step(3);
    // The flag checked next is still true from the first half, so this count is what proves that
    // the callback ran again.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(callFrame, start + 1);
}

TEST_F(RequestsTest, AllEmptyNamesStillSendOneUpdateWithNoStatistics) {
    ScriptedBackend& client = Script();
    client.LogIn();
    // Entries with an empty name are dropped while the body is built, but the request still goes
    // out when none are left. The second argument is an empty callback, which the routine accepts.
    helper->StartRoutine(MVPlayFabHelper::UpdateStatistics({{"", 1}, {"", 2}}, {}));
    ASSERT_EQ(client.Count("UpdatePlayerStatistics"), 1u);
    // The list must be an empty array and not be missing. The extra parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(client.requests[0].body, (nlohmann::json{{"Statistics", nlohmann::json::array()}}));
    helper->StartRoutine(MVPlayFabHelper::UpdateStatistics({{"a", 1}, {"", 2}, {"b", -3}}, {}));
    // Only the unnamed middle entry is gone; the others keep their order, and the negative value
    // passes unchanged. Index 1 is right because the first update is still recorded at 0.
    EXPECT_EQ(client.requests[1].body.dump(),
              R"({"Statistics":[{"StatisticName":"a","Value":1},{"StatisticName":"b","Value":-3}]})");
}

TEST_F(RequestsTest, PlacesOnEveryStatisticFromTheEmbeddedBackend) {
    // Logged in with a few values sent.
    bool done = false;
    helper->StartRoutine(MVPlayFabHelper::CreateAccount([&](bool ok, const std::string& id, auto*, auto*) {
        done = ok;
        // The place requests further down need this id, so it is saved in the callback, before the
        // wait below can end.
        Save()->set_playerID(id);
    }));
    ASSERT_TRUE(harness->StepUntil([&] { return done; }, 600));
    helper->StartRoutine(MVPlayFabHelper::UpdateStatistics({{"HoopsCleared", 4}}, {}));
    // Lets the update finish, so the value is on the leaderboard before its place is asked for.
    harness->Step(3);
    // The place request of one statistic fails.
    embedded->set_failureInjector(
        [](const std::string& operation, const nlohmann::json& body) -> std::optional<backend::BackendError> {
            if (operation == "GetLeaderboardAroundPlayer" && body["StatisticName"] == "WigsFlipped")
                return Unavailable();
            return std::nullopt;
        });
    bool ok = false;
    std::vector<Info> list;
    helper->StartRoutine(helper->ProcessGetPlayerStatisticsInfo([&](bool o, const std::vector<Info>* l) {
        ok = o;
        // The list comes as a pointer that may be null, and it is copied here so the checks can
        // use it after the routine is done.
        if (l) list = *l;
        done = false;
    }));
    harness->Step(10);
    ASSERT_TRUE(ok);
    ASSERT_EQ(list.size(), 13u) << "one per settings entry";
    auto find = [&](const std::string& name) {
        return *std::find_if(list.begin(), list.end(), [&](const Info& i) { return i.name == name; });
    };
    EXPECT_TRUE(find("HoopsCleared").isEntry);
    // Positions count from 0, so this is the top place.
    EXPECT_EQ(find("HoopsCleared").position, 0);
    EXPECT_NE(find("HoopsCleared").settings, nullptr);
    Info never = find("PeopleConnected");
    // A statistic without a value also reports position 0, the same as the top place above, so
    // callers have to look at isEntry before they trust the position.
    EXPECT_FALSE(never.isEntry) << "a statistic never sent";
    EXPECT_EQ(never.position, 0);
    EXPECT_EQ(never.iteration, 0);
    Info failed = find("WigsFlipped");
    EXPECT_FALSE(failed.isEntry);
    EXPECT_EQ(failed.iteration, 0);
    // The largest 32-bit signed integer marks a failed request, which sets it apart from a
    // statistic never sent, whose position is 0. Both have isEntry false.
    EXPECT_EQ(failed.position, 2147483647);
    EXPECT_EQ(harness->log().Count("No place on the leaderboard WigsFlipped came back"), 1);

    // The same places as a map by settings; the failed one has none.
    std::map<std::shared_ptr<StatSettings>, MVPlayFabHelper::StatIterationAndPosition> places;
    helper->StartRoutine(helper->ProcessGetStatsIterationAndPosition([&](bool o, const auto* map) {
        ok = o;
        if (map) places = *map;
    }));
    harness->Step(10);
    ASSERT_TRUE(ok);
    // The 13 entries less the failed one. Statistics that were never sent stay in the map, because
    // their requests succeeded.
    EXPECT_EQ(places.size(), 12u);
    // The map compares its shared pointers by address, so these lookups work only because both
    // routines hand out the same settings objects.
    EXPECT_EQ(places.count(failed.settings), 0u);
    EXPECT_EQ(places.at(find("HoopsCleared").settings).position, 0);
}

// Builds a route in which a disabled stage and a checkpoint stand among the enabled stages, to
// show that neither takes up a number.
TEST_F(RequestsTest, StageStatisticNamesCountEnabledStagesOnly) {
    auto route = std::make_shared<MapWaypointDataList>();
    auto add = [&](const std::string& id, WaypointType type, bool enabled) {
        auto waypoint = std::make_shared<MapWaypointData>();
        engine::ReadContext context("test");
        // The waypoint is filled through the field reader, by the names its fields have in stored
        // data.
        engine::ReadFields(
            nlohmann::json{{"_id", id}, {"_waypointType", static_cast<int>(type)}, {"_enabled", enabled}},
            *waypoint, context);
        const std::string path = "test/online/route/" + id;
        engine::Assets::Put(path, waypoint);
        ReorderableObjectList::Item item;
        item.value = engine::AssetRef(path);
        route->list().items.push_back(item);
    };
    // The order of these calls is the order of the route. S1 is second in the list but gets number
    // 1, and S12 is fourteenth but gets 12, since Off and CP are skipped in the count.
    add("Off", WaypointType::Stage, false);
    add("S1", WaypointType::Stage, true);
    add("CP", WaypointType::Checkpoint, true);
    for (int i = 2; i <= 12; ++i) add("S" + std::to_string(i), WaypointType::Stage, true);
    engine::Assets::Put("test/online/Route", route);
    auto settings = std::make_shared<MVGameSettings>();
    engine::ReadContext context("test");
    engine::ReadFields(nlohmann::json{{"_waypointDataList", "test/online/Route"}}, *settings, context);
    // The function under test takes nothing but an id, so it has to reach the route through the
    // main settings, which name it by its asset path.
    MVGameSettings::set_main(settings);

    // The number is padded to three digits, so 12 gives 012. A checkpoint, a disabled stage and an
    // unknown id all give no name.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"S1", "Stage_001"},   {"S12", "Stage_012"},      {"CP", std::nullopt},
        {"Off", std::nullopt}, {"Nowhere", std::nullopt},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(MVPlayFabHelper::GetCurrentStageStatisticId(id), expected) << id;
}

TEST_F(RequestsTest, AStagePlaceComesFromTheNotificationFunction) {
    ScriptedBackend& client = Script();
    auto stage = std::make_shared<StageStatSettings>();
    stage->playFabStatName = "Stage_004";
    bool ok = false;
    std::optional<Info> info;
    int calls = 0;
    // Used once for the success and once for the failure. The results land in the same variables,
    // so the checks count calls to tell the two runs apart.
    auto start = [&] {
        helper->StartRoutine(
            helper->ProcessGetStagePlayerStatisticsInfo(stage, true, [&](bool o, const Info* i) {
                ++calls;
                ok = o;
                if (i) info = *i;
            }));
    };
    client.LogIn();
    start();
    ASSERT_EQ(client.requests.size(), 1u);
    EXPECT_EQ(client.requests[0].operation, "ExecuteCloudScript");
    EXPECT_EQ(
        client.requests[0].body.dump(),
        R"({"FunctionName":"GetNotificationEntryWithAntiCheat","FunctionParameter":{"StatisticName":"Stage_004"},"GeneratePlayStreamEvent":false})");
    // The position reported is the entry's position less the offset: 12 - 2 = 10.
    client.Reply(0, {{"FunctionResult",
                      {{"ErrorCode", 0},
                       {"MyEntry", {{"Position", 12}}},
                       {"HasStatistics", true},
                       {"Version", 3},
                       {"Offset", 2}}}});
    harness->Step(3);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(ok && info);
    EXPECT_EQ(info->position, 10);

    start();
    // The second start added request 1. Its failure must still reach the callback, with false, and
    // leave one line in the log.
    client.Fail(1, 1123, "ServiceUnavailable");
    harness->Step(3);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ok);
    EXPECT_EQ(harness->log().Count("ExecuteCloudScript failed: ServiceUnavailable (1123)"), 1);
}

// The common form: the callback in the frame the reply is seen, the end one frame later.
TEST_F(RequestsTest, ARequestRoutineEndsOneFrameAfterItsCallback) {
    ScriptedBackend& client = Script();
    client.LogIn();
    // GetStatisticsEntries, the last case, sends nothing without a saved id.
    Save()->set_playerID("123456-id");
    struct Case {
        const char* name;
        // Hands back the routine's handle, so the test can watch for its end apart from its
        // callback.
        std::function<engine::RoutineHandle(MVPlayFabHelper& host, int& callFrame)> start;
        nlohmann::json reply;
    };
    auto now = [] { return engine::Time::frameCount(); };
    const Case cases[] = {
        {"Rename",
         [&](MVPlayFabHelper& host, int& frame) {
             return host.StartRoutine(
                 MVPlayFabHelper::Rename("Kaito", [&](bool, auto*, auto*) { frame = now(); }));
         },
         {{"DisplayName", "Kaito"}}},
        {"UpdateStatistics",
         [&](MVPlayFabHelper& host, int& frame) {
             return host.StartRoutine(
                 MVPlayFabHelper::UpdateStatistics({{"a", 1}}, [&](bool, auto*, auto*) { frame = now(); }));
         },
         nlohmann::json::object()},
        {"GetStatisticsEntries",
         [&](MVPlayFabHelper& host, int& frame) {
             return host.StartRoutine(
                 MVPlayFabHelper::GetStatisticsEntries("a", 0, 100, [&](bool, auto*) { frame = now(); }));
         },
         {{"Leaderboard", nlohmann::json::array()}, {"Version", 0}}},
    };
    for (const Case& c : cases) {
        // Stands for "not called yet". The callback writes to this variable by reference, so it
        // lives in the loop body until the routine has ended.
        int callFrame = -1;
        engine::RoutineHandle running = c.start(*helper, callFrame);
        harness->Step(2);
        EXPECT_EQ(callFrame, -1) << c.name << ": no reply, no callback";
        // Requests pile up over the cases, so the one just sent is the last.
        client.Reply(client.requests.size() - 1, c.reply);
        harness->Step(1);
        EXPECT_EQ(callFrame, now()) << c.name << ": called back in the frame the reply came";
        // A caller waiting on the routine resumes after the callback has done its work, not in the
        // same frame.
        EXPECT_TRUE(running.IsRunning()) << c.name;
        harness->Step(1);
        EXPECT_FALSE(running.IsRunning()) << c.name << ": ended one frame later";
    }
}

}  // namespace
}  // namespace morvella::testing
