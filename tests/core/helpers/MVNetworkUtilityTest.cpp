/*
 * Tests the internet reachability check of MVNetworkUtility against a local HTTP server that
 * replies, fails with an HTTP error or stays silent, and against a port nobody listens on. The
 * fixture's Probe points the utility at a URL, starts the check as a routine on a component and
 * steps frames until the callback has stored an answer. The URL is static state of the utility, so
 * the fixture saves it on construction and puts it back in TearDown.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "core/helpers/MVNetworkUtility.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"
#include "support/TestServer.h"

namespace morvella {
namespace {

using morvella::test::TestServer;

class Prober : public engine::Component {
public:
    // Empty until the callback runs, so the waiting loop can tell "no answer yet" from an answer
    // of false.
    std::optional<bool> answer;
    void Probe(float timeoutSeconds) {
        StartRoutine(
            MVNetworkUtility::CheckInternetConnection([this](bool up) { answer = up; }, timeoutSeconds));
    }
};

class MVNetworkUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/up", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // Holds the reply back until TearDown sets `released`, or for 5 s at most.
        server.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!released && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
        });
        server.Start();
    }
    void TearDown() override {
        // Set before Stop, so that a handler still looping leaves at its next 5 ms check and not
        // at its 5 s limit.
        released = true;
        server.Stop();
        MVNetworkUtility::set_urlToCheckInternetReachability(original);
    }

    /// Probes `url` and steps frames (in real time, as the request runs on the network) until
    /// the answer comes.
    std::optional<bool> Probe(const std::string& url,
                              float timeoutSeconds = MVNetworkUtility::kDefaultTimeoutSeconds) {
        MVNetworkUtility::set_urlToCheckInternetReachability(url);
        auto* prober = engine::SceneObject::Create("prober")->AddComponent<Prober>();
        prober->Probe(timeoutSeconds);
        // After 8 s Probe returns an empty optional, which equals neither true nor false, so a
        // check that never answers fails the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!prober->answer && std::chrono::steady_clock::now() < deadline) {
            harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return prober->answer;
    }

    const std::string original = MVNetworkUtility::urlToCheckInternetReachability();
    std::atomic<bool> released = false;
    TestServer server;
    testing::Harness harness;
};

TEST_F(MVNetworkUtilityTest, AnyReplyCountsAsConnected) {
    EXPECT_EQ(Probe(server.url("/up")), true);
    EXPECT_EQ(Probe(server.url("/broken")), true) << "an HTTP error still answered";
    EXPECT_EQ(harness.log().Count("network check"), 0);
}

TEST_F(MVNetworkUtilityTest, NoReplyCountsAsNotConnectedAndIsLogged) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestServer::ClosedPort()) + "/";
    EXPECT_EQ(Probe(refused), false);
    EXPECT_TRUE(harness.log().Contains("network check of http://127.0.0.1:"));
}

TEST_F(MVNetworkUtilityTest, ASilentServerCountsAsNotConnectedAtTheTimeOut) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Probe(server.url("/silent"), 0.3f), false);
    // The 4 s bound lies below the 5 s after which /silent replies anyway, so a late reply cannot
    // pass for the time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "the time-out ended it";
    EXPECT_EQ(harness.log().Count("network check"), 1);
}

}  // namespace
}  // namespace morvella
