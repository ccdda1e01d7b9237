/*
 * Drives the REST client over real HTTP against local test servers and checks the exact requests
 * it writes, how it turns replies into results or errors, and what ends up in its messages and
 * logs. Ask is the path for each call: it sends, then steps frames until one of the two callbacks
 * has run, because the client hands out answers only while the frame loop polls it. That loop
 * polls the installed client, so making a new one through Client takes over from the one before.
 * Against the test backend a login comes first, since the later requests carry the ticket it
 * returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/WebService.h"
#include "online/backend/RestBackendClient.h"
#include "support/BackendTestServer.h"
#include "support/Harness.h"

namespace morvella::backend {
namespace {

using nlohmann::json;
using test::BackendTestServer;

// Gives each test its own frame loop and log, and gathers the steps they share: making a client,
// sending a request and waiting for the answer.
class RestClientTest : public ::testing::Test {
protected:
    // Makes the web service accept certificates issued for the tests. Without it, the connections
    // to the test backend would be turned down like the untrusted server's in the last test.
    void SetUp() override { engine::WebService::Main().SetCaFile(test::TestCertificates::Shared().caFile()); }

    /// A client installed as the current one, so the frame loop polls it.
    std::shared_ptr<RestBackendClient> Client(const std::string& address, float timeoutSeconds = 5,
                                              const std::string& titleId = BackendTestServer::kTitleId) {
        auto client = std::make_shared<RestBackendClient>(titleId, address, timeoutSeconds);
        BackendClient::Install(client);
        return client;
    }
    /// Sends through `send(onSuccess, onError)` and steps frames until an answer came.
    template <class Result, class Send>
    std::optional<Result> Ask(Send send, std::optional<BackendError>& error) {
        std::optional<Result> result;
        // Clears what an earlier call left behind, so an error seen afterwards belongs to this
        // one.
        error.reset();
        bool answered = false;
        send([&](const Result& r) { result = r, answered = true; },
             [&](const BackendError& e) { error = e, answered = true; });
        // Callbacks must come from a later frame even if the client refuses a request without
        // sending it, so callers can finish their own setup after the send.
        EXPECT_FALSE(answered) << "answered inside the send";
        // Replies travel in real time, so the limit is on the clock and not in frames. It is
        // longer than the 5 and 1 second timeouts used here, which lets the client report its own
        // timeout first.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            harness.Step(1);
            // Leaves the processor to the server between frames instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(answered);
        // Empty if the request failed or nothing came back in time.
        return result;
    }
    std::optional<LoginResult> Login(RestBackendClient& client, const std::string& id, bool create,
                                     std::optional<BackendError>& error) {
        // With create false, an id the server does not know gives an error instead of a new
        // account.
        return Ask<LoginResult>(
            [&](auto ok, auto fail) {
                client.LoginWithCustomID({id, create}, ok, fail);
            },
            error);
    }

    testing::Harness harness;
};

// Sends one request of each kind, then compares what the server received with a table. The table
// follows the order of the calls, so a call added or moved here needs the same change there.
TEST_F(RestClientTest, RequestsAndRepliesFollowTheDocumentedProtocol) {
    BackendTestServer backend;
    backend.Start();
    auto client = Client(backend.address());
    std::optional<BackendError> error;

    auto login = Login(*client, "090507-abc", true, error);
    ASSERT_TRUE(login) << (error ? error->GenerateErrorReport() : "");
    EXPECT_TRUE(login->NewlyCreated);
    EXPECT_TRUE(client->IsClientLoggedIn());

    auto stats = Ask<GetPlayerStatisticsResult>(
        [&](auto ok, auto fail) {
            client->GetPlayerStatistics({{"Points", "Wins"}}, ok, fail);
        },
        error);
    ASSERT_TRUE(stats);
    // Two names were asked for and one came back, so a reply may hold fewer entries than the
    // request has names.
    ASSERT_EQ(stats->Statistics.size(), 1u);
    EXPECT_EQ(stats->Statistics[0].Value, 570);
    EXPECT_EQ(stats->Statistics[0].Version, 2u);
    auto board = Ask<GetLeaderboardResult>(
        [&](auto ok, auto fail) {
            client->GetLeaderboard({"Stage_001", 0, 100}, ok, fail);
        },
        error);
    // The size is checked only when there is a result, and the entry is read only after both hold.
    ASSERT_TRUE(board && board->Leaderboard.size() == 1);
    EXPECT_EQ(board->Version, 3);
    EXPECT_EQ(board->Leaderboard[0].Position, 4);
    EXPECT_EQ(board->Leaderboard[0].DisplayName, "username");
    // This result and the next two are dropped on purpose: only the requests they send matter, and
    // those are compared below.
    Ask<GetLeaderboardResult>(
        [&](auto ok, auto fail) {
            client->GetLeaderboardAroundPlayer({"Points", 1}, ok, fail);
        },
        error);
    Ask<UpdatePlayerStatisticsResult>(
        [&](auto ok, auto fail) {
            client->UpdatePlayerStatistics({{{"Points", 7}}}, ok, fail);
        },
        error);
    Ask<UpdateUserTitleDisplayNameResult>(
        [&](auto ok, auto fail) { client->UpdateUserTitleDisplayName({"Kaito"}, ok, fail); }, error);
    ExecuteCloudScriptRequest function;
    function.FunctionName = "UploadScoreWithAntiCheat";
    function.FunctionParameter = {{"StatisticName", "Stage_001"}, {"Value", 420}};
    auto run = Ask<ExecuteCloudScriptResult>(
        [&](auto ok, auto fail) { client->ExecuteCloudScript(function, ok, fail); }, error);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->FunctionResult, (json{{"ErrorCode", 0}}));

    // The first ticket the server issued, which is the one from the login above.
    const std::string ticket = backend.tickets().at(0);
    struct Expected {
        const char* path;
        const char* body;
    };
    // Bodies are compared as text, so the order of the keys and the absence of spaces count as
    // well as the values.
    const Expected expected[] = {
        {"/Client/LoginWithCustomID", R"({"CustomId":"090507-abc","CreateAccount":true,"TitleId":"A1B2C"})"},
        {"/Client/GetPlayerStatistics", R"({"StatisticNames":["Points","Wins"]})"},
        {"/Client/GetLeaderboard",
         R"({"StatisticName":"Stage_001","StartPosition":0,"MaxResultsCount":100})"},
        {"/Client/GetLeaderboardAroundPlayer", R"({"StatisticName":"Points","MaxResultsCount":1})"},
        {"/Client/UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"Points","Value":7}]})"},
        {"/Client/UpdateUserTitleDisplayName", R"({"DisplayName":"Kaito"})"},
        {"/Client/ExecuteCloudScript",
         R"({"FunctionName":"UploadScoreWithAntiCheat","FunctionParameter":{"StatisticName":"Stage_001","Value":420},"GeneratePlayStreamEvent":false})"},
    };
    auto requests = backend.server().requests();
    // Stops the test if the counts differ, since the loop reads both lists with the same index.
    ASSERT_EQ(requests.size(), std::size(expected));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].method, "POST") << expected[i].path;
        EXPECT_EQ(requests[i].path, expected[i].path);
        EXPECT_EQ(requests[i].body, expected[i].body) << expected[i].path;
        EXPECT_EQ(requests[i].Header("Content-Type"), "application/json") << expected[i].path;
        // The login is request 0 and goes out before there is a ticket, so its header must be
        // missing or empty; each later request must carry the ticket.
        EXPECT_EQ(requests[i].Header("X-Authorization"), i == 0 ? "" : ticket) << expected[i].path;
    }

    client->ForgetAllCredentials();
    EXPECT_FALSE(client->IsClientLoggedIn());
    // The create flag is false here, so the unknown id must come back as an error.
    EXPECT_FALSE(Login(*client, "unknown", false, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->error, "AccountNotFound");
    EXPECT_EQ(error->errorCode, 1001);
    EXPECT_EQ(error->httpCode, 400);
    // The report joins the operation, error name, error code, HTTP status and message into one
    // line.
    EXPECT_EQ(error->GenerateErrorReport(),
              "LoginWithCustomID failed: AccountNotFound (1001), HTTP 400: User not found");
}

// A request that names no statistics or no count leaves the key out, so the hosted
// backend's own default applies rather than an empty list or a count of 0.
TEST_F(RestClientTest, UnsetNamesAndCountsAreLeftOutOfTheRequest) {
    BackendTestServer backend;
    backend.Start();
    auto client = Client(backend.address());
    std::optional<BackendError> error;
    ASSERT_TRUE(Login(*client, "090507-abc", true, error));
    // An empty request leaves the names unset, which is not the same as an empty list: the body
    // must be a bare object.
    Ask<GetPlayerStatisticsResult>([&](auto ok, auto fail) { client->GetPlayerStatistics({}, ok, fail); },
                                   error);
    Ask<GetLeaderboardResult>(
        [&](auto ok, auto fail) {
            client->GetLeaderboardAroundPlayer({"Test_1", std::nullopt}, ok, fail);
        },
        error);
    auto requests = backend.server().requests();
    // Request 0 is the login, so the two bodies under test are at 1 and 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].body, "{}");
    EXPECT_EQ(requests[2].body, R"({"StatisticName":"Test_1"})");
}

// Every way a reply can go wrong is an error reply with a readable report.
TEST_F(RestClientTest, BadRepliesDropsAndTimeOutsAreErrors) {
    // The last three fields are what the client should report. An HTTP code of 0 means that no
    // complete reply arrived; the latency case does not use its code, because it succeeds.
    struct Case {
        const char* name;
        test::TestServer::Handler handler;
        bool ok;
        const char* error;
        int httpCode;
    };
    using Request = const httplib::Request&;
    using Response = httplib::Response&;
    // Three outcomes are kept apart. A reply that arrives but cannot be used is InvalidReply with
    // its HTTP status, a broken connection is ConnectionError, and a late answer is
    // RequestTimedOut, both with status 0.
    const Case cases[] = {
        {"latency",
         [](Request, Response r) {
             // Slow, but within the 1 second timeout set below, so it must still succeed.
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             r.set_content(BackendTestServer::Envelope({{"Statistics", json::array()}}).dump(),
                           "application/json");
         },
         true, "", 0},
        {"a 500 without an envelope",
         [](Request, Response r) {
             r.status = 500;
             r.set_content("Internal Server Error", "text/plain");
         },
         false, "InvalidReply", 500},
        {"an error envelope",
         [](Request, Response r) {
             // Here the error name comes from the envelope, whereas the plain-text 500 above has
             // none and falls back to InvalidReply.
             r.status = 503;
             r.set_content(BackendTestServer::ErrorEnvelope(503, "ServiceUnavailable", "ServiceUnavailable",
                                                            1123, "try later")
                               .dump(),
                           "application/json");
         },
         false, "ServiceUnavailable", 503},
        {"garbage", [](Request, Response r) { r.set_content("<html>hello", "text/html"); }, false,
         "InvalidReply", 200},
        {"no data",
         [](Request, Response r) { r.set_content(R"({"code":200,"status":"OK"})", "application/json"); },
         false, "InvalidReply", 200},
        {"a value that is no integer",
         [](Request, Response r) {
             // A fraction must be refused, not rounded or cut to 1.
             r.set_content(
                 BackendTestServer::Envelope({{"Statistics", {{{"StatisticName", "a"}, {"Value", 1.5}}}}})
                     .dump(),
                 "application/json");
         },
         false, "InvalidReply", 200},
        {"a value past 32 bits",
         [](Request, Response r) {
             // This is 2 to the power of 32, which would turn into 0 if it were cut down to 32
             // bits, so the client has to check the range before it converts.
             r.set_content(BackendTestServer::Envelope(
                               {{"Statistics", {{{"StatisticName", "a"}, {"Value", 4294967296}}}}})
                               .dump(),
                           "application/json");
         },
         false, "InvalidReply", 200},
        {"truncated",
         [](Request, Response r) {
             // Announces 1000 bytes, writes 12 and ends the connection by returning false. The
             // client must notice the short body and not try to parse the piece it got.
             r.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                 sink.write("{\"code\":200,", 12);
                 return false;
             });
         },
         false, "ConnectionError", 0},
        {"dropped",
         [](Request, Response r) {
             // Announces a body but breaks off before its first byte, so a success status in the
             // headers must not count as a reply.
             r.set_content_provider(100, "application/json",
                                    [](size_t, size_t, httplib::DataSink&) { return false; });
         },
         false, "ConnectionError", 0},
        {"no answer in time",
         [](Request, Response r) {
             // Sleeps past the 1 second timeout, so the body set afterwards comes too late to
             // matter.
             std::this_thread::sleep_for(std::chrono::milliseconds(2500));
             r.set_content("{}", "application/json");
         },
         false, "RequestTimedOut", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new server with its handler set before the start. Only
        // GetPlayerStatistics is replaced, so the login below is still answered in the normal way.
        BackendTestServer backend;
        backend.Override("GetPlayerStatistics", c.handler);
        backend.Start();
        // A short timeout keeps the last case quick, yet leaves room for the 300 ms delay of the
        // first.
        auto client = Client(backend.address(), 1.0f);
        std::optional<BackendError> error;
        ASSERT_TRUE(Login(*client, "id", true, error));
        auto reply = Ask<GetPlayerStatisticsResult>(
            [&](auto ok, auto fail) { client->GetPlayerStatistics({{"a"}}, ok, fail); }, error);
        EXPECT_EQ(reply.has_value(), c.ok);
        if (!c.ok) {
            // The checks below read the error, so the case must stop here if there is none.
            ASSERT_TRUE(error);
            EXPECT_EQ(error->error, c.error) << error->GenerateErrorReport();
            EXPECT_EQ(error->httpCode, c.httpCode);
            EXPECT_EQ(error->operation, "GetPlayerStatistics");
            EXPECT_FALSE(error->GenerateErrorReport().empty());
        }
    }
}

// Covers three points: malformed title ids are refused, a server with an unknown certificate gets
// no request, and neither the player id nor the ticket shows up in reports or log lines.
TEST_F(RestClientTest, AnUntrustedCertificateIsRefusedAndSecretsStayOutOfLogs) {
    // A title id is part of the host name: anything but letters and digits is refused unsent.
    for (const char* title : {"", "evil.example.com/x", "a b", "t1#"}) {
        auto badTitle = Client("https://127.0.0.1:1", 1, title);
        // Declared inside the loop, so each title has to produce an error of its own. The empty
        // title counts as malformed too.
        std::optional<BackendError> refused;
        EXPECT_FALSE(Login(*badTitle, "id", true, refused)) << title;
        ASSERT_TRUE(refused);
        // The error name shows where it stopped: an attempt to connect would have ended in a
        // connection error instead.
        EXPECT_EQ(refused->error, "InvalidTitleId") << title;
    }
    EXPECT_TRUE(RestBackendClient::IsValidTitleId("A1B2C"));

    // Speaks TLS with a certificate that does not come from the authority set in SetUp.
    test::TestServer untrusted(/*tls=*/true);
    untrusted.Post("/Client/LoginWithCustomID", {});
    untrusted.Start();
    auto client = Client(untrusted.url(""));
    std::optional<BackendError> error;
    EXPECT_FALSE(Login(*client, "090507-secret-id", true, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->error, "ConnectionError");
    // The message has to name the certificate, so this failure can be told from a server that is
    // merely down.
    EXPECT_NE(error->errorMessage.find("certificate"), std::string::npos) << error->errorMessage;
    // The connection must fail while it is being set up, before the login body with the player id
    // is sent.
    EXPECT_EQ(untrusted.requestCount(), 0u);

    // A backend that echoes the id in its error message.
    BackendTestServer backend;
    backend.Override(
        "UpdateUserTitleDisplayName", [](const httplib::Request& request, httplib::Response& response) {
            response.status = 400;
            response.set_content(BackendTestServer::ErrorEnvelope(
                                     400, "BadRequest", "NameNotAvailable", 1058,
                                     "taken; ticket " + request.get_header_value("X-Authorization"))
                                     .dump(),
                                 "application/json");
        });
    backend.Start();
    auto hosted = Client(backend.address());
    ASSERT_TRUE(Login(*hosted, "090507-secret-id", true, error));
    Ask<UpdateUserTitleDisplayNameResult>(
        [&](auto ok, auto fail) { hosted->UpdateUserTitleDisplayName({"Kaito"}, ok, fail); }, error);
    ASSERT_TRUE(error);
    const std::string ticket = backend.tickets().at(0);
    // The client puts asterisks in place of the ticket and keeps the rest of the server's text.
    EXPECT_EQ(error->errorMessage, "taken; ticket ***");
    EXPECT_EQ(error->GenerateErrorReport().find(ticket), std::string::npos);
    // The log spans the whole test, so this also covers the lines from the refused login, which
    // used the same player id.
    for (const auto& line : harness.log().lines()) {
        EXPECT_EQ(line.message.find("090507-secret-id"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find(ticket), std::string::npos) << line.message;
    }
}

}  // namespace
}  // namespace morvella::backend
