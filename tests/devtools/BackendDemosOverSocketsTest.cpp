// The backend demos on the REST client against the local TLS backend, over real sockets: a
// new account per logged-out login, a silent login that gives up after 10 s and sends
// nothing more, around-player lines, and one failing board among seven parallel reads.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "devtools/GetAroundPlayerPositionDemo.h"
#include "devtools/PlayFabDemoUtility.h"
#include "devtools/ReceiveMultiStatDemo.h"
#include "devtools/ReceiveRankingDemo.h"
#include "engine/platform/WebService.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "online/backend/RestBackendClient.h"
#include "support/BackendTestServer.h"
#include "support/Harness.h"
#include "support/TestCertificates.h"

namespace morvella::testing {
namespace {

using test::BackendTestServer;

// Here the demos talk to a TLS server in the same process. Replies take real time while the
// engine's clock moves by steps, so tests wait with Until and then look at the requests the server
// recorded, which show what was really sent.
class BackendDemosOverSocketsTest : public ::testing::Test {
protected:
    // The client has to accept the local server's certificate, so the test authority's file is set
    // before any request goes out.
    void SetUp() override { engine::WebService::Main().SetCaFile(test::TestCertificates::Shared().caFile()); }
    void TearDown() override { PlayFabDemoUtility::Install(nullptr); }

    // Kept apart from SetUp so that a test can first put its own handlers in place with Override
    // and then start the server.
    void Start() {
        backend.Start();
        PlayFabDemoUtility::Install(std::make_shared<backend::RestBackendClient>(BackendTestServer::kTitleId,
                                                                                 backend.address(), 5.0f));
    }
    /// Steps (a 60th of a second each, with real time for the sockets) until `done` holds.
    template <class F>
    bool Until(F done) {
        // The limit is counted in real time because the replies come over sockets. A step moves
        // engine time on by a 60th of a second but may take little more than a millisecond, so
        // limits counted in engine time run out much sooner here than by the clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that a condition met in the very last step still counts. `done` is
        // called many times and must be free to repeat.
        return done();
    }
    // Gives the JSON bodies of the requests for one operation, in the order the server recorded
    // them. The path must match in full, and a body that isn't JSON throws and so fails the test.
    std::vector<nlohmann::json> Bodies(const std::string& operation) {
        std::vector<nlohmann::json> bodies;
        for (const auto& request : backend.server().requests())
            if (request.path == "/Client/" + operation) bodies.push_back(nlohmann::json::parse(request.body));
        return bodies;
    }
    engine::Text* Label(const char* name) {
        return engine::SceneObject::Create(name)->AddComponent<engine::Text>();
    }

    Harness harness;
    BackendTestServer backend;
};

TEST_F(BackendDemosOverSocketsTest, EachLoggedOutLoginMakesANewAccount) {
    Start();
    // Each pass logs in, tries again while logged in, and then drops the credentials. Four calls
    // to Login must leave two requests; more would mean that a logged-in client had sent one.
    for (int i = 0; i < 2; ++i) {
        PlayFabDemoUtility::Login();
        ASSERT_TRUE(Until([] { return PlayFabDemoUtility::Client().IsClientLoggedIn(); }));
        PlayFabDemoUtility::Login();  // logged in: nothing sent
        harness.Step(2);
        PlayFabDemoUtility::Client().ForgetAllCredentials();
    }
    const auto logins = Bodies("LoginWithCustomID");
    ASSERT_EQ(logins.size(), 2u);
    // A set drops duplicates, so a size of 2 shows that the two ids differ.
    std::set<std::string> ids;
    for (const auto& body : logins) {
        EXPECT_TRUE(body.value("CreateAccount", false));
        ids.insert(body.value("CustomId", ""));
    }
    EXPECT_EQ(ids.size(), 2u) << "a fresh throw-away id each time";
}

TEST_F(BackendDemosOverSocketsTest, ASilentLoginGivesUpAfterTenSecondsAndSendsNothingMore) {
    backend.Override("LoginWithCustomID", [](const httplib::Request&, httplib::Response& response) {
        // The reply is held back for 1.5 s of real time. The eleven one-second steps below take
        // almost no real time, so the 10 s limit runs out while the request is still open.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        response.status = 503;
        response.set_content(
            BackendTestServer::ErrorEnvelope(503, "ServiceUnavailable", "ServiceUnavailable", 1123, "slow")
                .dump(),
            "application/json");
    });
    Start();
    // Two waits run side by side: the demo's own, and a bare LoginProcess hosted by the label,
    // whose answer the test can watch. Neither finds a logged-in client, so each sends a login.
    auto* demo = engine::SceneObject::Create("Demo")->AddComponent<ReceiveRankingDemo>();
    engine::Text* display = Label("Display");
    demo->set_displayText(display);
    demo->OnClick();
    int answers = 0;
    // Starts as true, so that the false checked below must have come from the callback.
    bool loggedIn = true;
    display->StartRoutine(PlayFabDemoUtility::LoginProcess([&](bool ok) { loggedIn = ok, ++answers; }));
    for (int second = 0; second < 11; ++second) harness.Step(1, 1.0);  // unscaled seconds pass at once
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(loggedIn);
    EXPECT_GT(engine::WebService::Main().activeCount(), 0u) << "the limit ran out before the reply came";
    EXPECT_TRUE(display->text().empty());
    // The late answer changes nothing; no statistics were asked for.
    ASSERT_TRUE(Until([&] { return engine::WebService::Main().activeCount() == 0; }));
    harness.Step(3);
    EXPECT_EQ(Bodies("LoginWithCustomID").size(), 2u) << "the demo's and the second wait's, both logged out";
    EXPECT_TRUE(Bodies("GetPlayerStatistics").empty());
    EXPECT_TRUE(display->text().empty());
}

TEST_F(BackendDemosOverSocketsTest, AroundPlayerAndOneFailingBoardAmongSeven) {
    harness.ExpectErrors("GetLeaderboardAroundPlayer");
    backend.Override(
        "GetLeaderboardAroundPlayer", [](const httplib::Request& request, httplib::Response& response) {
            // The handler answers by the board's name: Ranking_3 gets an error and any other board
            // the same single entry. The first demo and the seven parallel reads can therefore
            // share it.
            const auto body = nlohmann::json::parse(request.body);
            if (body.value("StatisticName", "") == "Ranking_3") {
                response.status = 400;
                response.set_content(BackendTestServer::ErrorEnvelope(400, "BadRequest", "StatisticNotFound",
                                                                      1137, "no such board")
                                         .dump(),
                                     "application/json");
                return;
            }
            // Position and value differ on purpose, 5 against 77, so a demo that mixed them up
            // would show it.
            response.set_content(
                BackendTestServer::Envelope(
                    {{"Leaderboard",
                      {{{"PlayFabId", "P1"}, {"DisplayName", "Cleo"}, {"StatValue", 77}, {"Position", 5}}}},
                     {"Version", 1}})
                    .dump(),
                "application/json");
        });
    Start();
    engine::SceneObject* around =
        engine::Instantiate(std::make_shared<engine::Template>(nlohmann::json::parse(R"(
        {"name": "Around", "components": [{"type": "GetAroundPlayerPositionDemo", "displayText": "./Result"}],
         "children": [{"name": "Result", "components": [{"type": "Text"}]}]})")));
    around->GetComponent<GetAroundPlayerPositionDemo>()->OnClick();
    engine::Text* result = around->transform().Find("Result")->sceneObject()->GetComponent<engine::Text>();
    ASSERT_TRUE(Until([&] { return !result->text().empty(); }));
    EXPECT_EQ(result->text(), "5 : Cleo : 77\n");
    // The demo leaves the count out of its request. front() is this demo's request, since the
    // seven reads haven't started yet.
    EXPECT_FALSE(Bodies("GetLeaderboardAroundPlayer").front().contains("MaxResultsCount"))
        << "the backend's count";

    auto* multi = engine::SceneObject::Create("Multi")->AddComponent<ReceiveMultiStatDemo>();
    engine::Text* score = Label("Score");
    multi->set_score(score);
    multi->OnClick();
    // The demo stays running until all seven reads are settled, so the failed one has to count as
    // finished too.
    ASSERT_TRUE(Until([&] { return !multi->isRunning(); }));
    // These lines show the entry's position, 5, and not its value of 77; the failed board shows
    // -1. Each line is searched for on its own, so their order doesn't matter.
    for (int k = 1; k <= 7; ++k) {
        const std::string line = "Ranking_" + std::to_string(k) + (k == 3 ? ":-1\n" : ":5\n");
        EXPECT_NE(score->text().find(line), std::string::npos) << line << " in " << score->text();
    }
}

}  // namespace
}  // namespace morvella::testing
