/*
 * Owns the process-wide backend client and gets it polled. Current makes the client on first use
 * and Install swaps it; both then add the one Poller to the running engine, whose frame start
 * drives the client's Poll and so the reply handlers.
 */
#include "online/backend/BackendClient.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Files.h"
#include "online/backend/BackendSettings.h"
#include "online/backend/EmbeddedBackend.h"
#include "online/backend/RestBackendClient.h"

namespace morvella::backend {
namespace {

std::shared_ptr<BackendClient> g_client;

// Hands the replies over at the start of every frame.
class Poller final : public engine::EngineModule {
public:
    void BeginFrame() override {
        // Held while it runs: a handler may install another client.
        std::shared_ptr<BackendClient> client = g_client;
        if (client) client->Poll();
    }
};

Poller& ThePoller() {
    static Poller poller;
    return poller;
}

void JoinEngine() {
    // Adding twice is a no-op.
    if (engine::Engine::Exists()) engine::Engine::Current().AddModule(&ThePoller());
}

// Runs at static initialization, so the reset is registered before any client is made through
// normal use.
const bool kReset = engine::ProcessState::Register("backend client", [] { g_client.reset(); });

}  // namespace

// Empty parts get fallback words or are left out. Operation "Login", error "Timeout", code 7, HTTP
// 504 and message "no answer" give "Login failed: Timeout (7), HTTP 504: no answer".
std::string BackendError::GenerateErrorReport() const {
    std::string report = operation.empty() ? std::string("request") : operation;
    report +=
        " failed: " + (error.empty() ? std::string("error") : error) + " (" + std::to_string(errorCode) + ")";
    if (httpCode != 0) report += ", HTTP " + std::to_string(httpCode);
    if (!errorMessage.empty()) report += ": " + errorMessage;
    return report;
}

BackendClient& BackendClient::Current(const BackendSettings* settings) {
    (void)kReset;
    // The settings count only when no client exists yet; later calls with other settings get the
    // same client.
    if (!g_client) g_client = Make(settings);
    JoinEngine();
    return *g_client;
}

void BackendClient::Install(std::shared_ptr<BackendClient> client) {
    g_client = std::move(client);
    JoinEngine();
}

bool BackendClient::IsInstalled() {
    return g_client != nullptr;
}

std::shared_ptr<BackendClient> BackendClient::Make(const BackendSettings* settings) {
    // Null settings and an empty title id both lead to the embedded backend.
    if (settings && !settings->titleId().empty()) {
        return std::make_shared<RestBackendClient>(settings->titleId(), settings->ApiAddress(),
                                                   settings->requestTimeoutSeconds());
    }
    return std::make_shared<EmbeddedBackend>(engine::Files::DataFolder() / EmbeddedBackend::kFileName);
}

}  // namespace morvella::backend
