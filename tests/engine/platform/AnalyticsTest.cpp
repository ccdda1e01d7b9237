/*
 * Checks the two routes an analytics event can take: appended as one JSON line to a log file in
 * the data folder when no collector address is set, or posted as JSON through WebService when
 * there is one. Each test sends events through the fixture and then looks at the log file, at the
 * request a local TestServer received, or at the warnings that DataFolderTest captured. The
 * posting tests pump web.Poll in a loop until no request is active or 20 seconds have passed, and
 * check results only after that.
 */
#include <chrono>
#include <sstream>
#include <thread>

#include "PlatformTestSupport.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/WebService.h"
#include "support/TestServer.h"

namespace engine::test {
namespace {

using morvella::test::TestServer;
using nlohmann::ordered_json;

class AnalyticsTest : public DataFolderTest {
protected:
    // Members are built in declaration order and destroyed in reverse, so web has to stand first:
    // it must exist when analytics is constructed from it, and it outlives analytics.
    WebService web;
    Analytics analytics{web};
};

TEST_F(AnalyticsTest, WithoutACollectorEventsAreAppendedAsJsonLines) {
    analytics.SendEvent("App Start", {{"Version", "0.1.0"}, {"Platform", "Linux"}});
    analytics.SendEvent("Checkpoint Reached",
                        {{"Checkpoint ID", "cp-2"}, {"Checkpoint Index", 1}, {"Coin Progress", 0.5}});
    // These two bytes are not valid UTF-8, on which nlohmann's default dump throws. The event must
    // still end up as a line that parses, hence three events below.
    analytics.SendEvent("Bad Text", {{"Stage ID", "\xff\xfe"}});

    std::string text;
    ASSERT_TRUE(Files::TryReadText(Files::DataFolder() / Analytics::kLogFileName, text));
    std::istringstream lines(text);
    std::vector<ordered_json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(ordered_json::parse(line));
    ASSERT_EQ(events.size(), 3u);

    EXPECT_EQ(events[0]["event"], "App Start");
    // ordered_json keeps insertion order, so comparing the dump also pins the order in which the
    // parameters were given.
    EXPECT_EQ(events[0]["parameters"].dump(), R"({"Version":"0.1.0","Platform":"Linux"})");
    std::string time = events[0]["time"];
    // YYYY-MM-DDTHH:MM:SSZ is 20 characters long, with the first dash at index 4, the T at 10 and
    // the first colon at 13.
    ASSERT_EQ(time.size(), 20u) << time;
    EXPECT_TRUE(time[4] == '-' && time[10] == 'T' && time[13] == ':' && time.back() == 'Z') << time;
    EXPECT_EQ(events[1]["parameters"].dump(),
              R"({"Checkpoint ID":"cp-2","Checkpoint Index":1,"Coin Progress":0.5})");
    EXPECT_EQ(events[2]["event"], "Bad Text") << "text that is not UTF-8 is replaced, not thrown";
    EXPECT_TRUE(warnings().empty());
}

TEST_F(AnalyticsTest, WithACollectorEventsArePostedAsJson) {
    TestServer server;
    server.Post("/collect",
                [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    server.Start();
    analytics.set_collectorAddress(server.url("/collect"));

    analytics.SendEvent("Stage Clear", {{"Stage ID", "stage-01"}, {"Stage Score", 1200}});
    // The deadline turns a request that never finishes into a failed check instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (web.activeCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.requestCount(), 1u);
    auto received = server.requests()[0];
    EXPECT_EQ(received.Header("Content-Type"), "application/json");
    auto event = ordered_json::parse(received.body);
    EXPECT_EQ(event["event"], "Stage Clear");
    EXPECT_EQ(event["parameters"].dump(), R"({"Stage ID":"stage-01","Stage Score":1200})");
    // A posted event is not written to the log file as well.
    EXPECT_FALSE(Files::Exists(Files::DataFolder() / Analytics::kLogFileName));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(AnalyticsTest, AnUnreachableCollectorIsLoggedNotThrown) {
    analytics.set_collectorAddress("http://127.0.0.1:" + std::to_string(TestServer::ClosedPort()) +
                                   "/collect");
    analytics.SendEvent("App Start", {{"Version", "0.1.0"}});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (web.activeCount() > 0 && std::chrono::steady_clock::now() < deadline) web.Poll();
    // If no request was active to begin with, the loop body never ran; this call makes sure of at
    // least one Poll before the warnings are counted.
    web.Poll();
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("App Start"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
