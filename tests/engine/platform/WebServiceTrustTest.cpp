/*
 * Sends requests to local test servers to check which certificates a WebService accepts with and
 * without a CA file. One server is built from the shared test certificates, the other signs its
 * own. A request moves on while PollUntilDone polls its service from the test's thread, and the
 * outcome is then read from the request itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/platform/WebService.h"
#include "support/TestCertificates.h"
#include "support/TestServer.h"

namespace engine::test {
namespace {

using morvella::test::TestCertificates;
using morvella::test::TestServer;

// Gives up silently after 20 seconds, so the caller's expectations judge a request that never
// finished.
void PollUntilDone(WebService& web, const WebRequest& request) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A CA file widens trust to that authority only: peer and host are still verified.
TEST(WebServiceTrustTest, ACaFileTrustsItsAuthorityAndStillChecksPeerAndHost) {
    const TestCertificates& certificates = TestCertificates::Shared();
    TestServer signedServer(certificates);
    signedServer.ServeText("/ping", "pong");
    signedServer.Start();
    TestServer selfSigned(/*tls=*/true);
    selfSigned.ServeText("/ping", "pong");
    selfSigned.Start();
    // Same server and port as in the first row but under another host name, so the trusted
    // signature alone does not carry the request.
    const std::string localhost = "https://localhost:" + std::to_string(signedServer.port()) + "/ping";

    struct Case {
        const char* name;
        bool trustTestAuthority;
        std::string url;
        bool succeeds;
    };
    const Case cases[] = {
        {"signed by the trusted authority", true, signedServer.url("/ping"), true},
        {"the system's authorities only", false, signedServer.url("/ping"), false},
        {"self-signed, not by the authority", true, selfSigned.url("/ping"), false},
        {"a host the certificate does not name", true, localhost, false},
    };
    for (const Case& c : cases) {
        // A new service for each row keeps one row's CA file from reaching the next.
        WebService web;
        if (c.trustTestAuthority) web.SetCaFile(certificates.caFile());
        auto request = web.Send(WebRequestDef::Get(c.url, 10));
        PollUntilDone(web, *request);
        EXPECT_EQ(request->IsSuccess(), c.succeeds) << c.name << ": " << request->error();
        if (c.succeeds) {
            EXPECT_EQ(request->text(), "pong") << c.name;
        } else {
            EXPECT_TRUE(request->IsNetworkError()) << c.name;
        }
    }
}

TEST(WebServiceTrustTest, AnEmptyCaFileRestoresTheSystemAuthorities) {
    const TestCertificates& certificates = TestCertificates::Shared();
    TestServer server(certificates);
    server.ServeText("/ping", "pong");
    server.Start();
    WebService web;
    web.SetCaFile(certificates.caFile());
    web.SetCaFile({});
    EXPECT_TRUE(web.caFile().empty());
    auto request = web.Send(WebRequestDef::Get(server.url("/ping"), 10));
    PollUntilDone(web, *request);
    // The certificate is the one that passes with the CA file set, so a failure here shows that
    // clearing the path withdrew that trust.
    EXPECT_TRUE(request->IsNetworkError());
}

}  // namespace
}  // namespace engine::test
