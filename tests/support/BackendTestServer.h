#pragma once
// A local HTTPS server that speaks the hosted backend's Client API as its reference
// documents it: POST /Client/<Operation> with a JSON body, the login's session ticket in
// "X-Authorization" afterwards, replies in the {code, status, data} envelope and errors in
// the ApiErrorWrapper envelope. Its certificate comes from the test authority, so a client
// trusts it only through WebService::SetCaFile. A test can replace any operation's answer.

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestCertificates.h"
#include "support/TestServer.h"

namespace morvella::test {

class BackendTestServer {
public:
    static constexpr const char* kTitleId = "A1B2C";

    BackendTestServer();
    /// Replaces the answer of one operation (before Start).
    void Override(const std::string& operation, TestServer::Handler handler);
    void Start() { _server.Start(); }
    /// The address that replaces "https://{titleId}.playfabapi.com".
    std::string address() const { return _server.url(""); }
    TestServer& server() { return _server; }
    /// The tickets handed out so far and the custom ids seen.
    std::vector<std::string> tickets() const;

    static nlohmann::json Envelope(const nlohmann::json& data);
    static nlohmann::json ErrorEnvelope(int code, const std::string& status, const std::string& error,
                                        int errorCode, const std::string& message);

private:
    void Answer(const std::string& operation, const httplib::Request& request, httplib::Response& response);

    TestServer _server;
    std::map<std::string, TestServer::Handler> _overrides;
    mutable std::mutex _mutex;
    std::map<std::string, std::string> _accounts;  // custom id -> player id
    std::vector<std::string> _tickets;
};

}  // namespace morvella::test
