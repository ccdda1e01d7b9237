/*
 * Keeps one backend client for all the demos in g_client, made by the first Client() call or put
 * there by Install. Both paths add a poller module to the engine, which polls the client at each
 * frame's start so that replies can arrive. LoginProcess builds on this: it sends a login, then
 * checks the client once per frame until it is logged in or the time is up.
 */
#include "devtools/PlayFabDemoUtility.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "online/backend/BackendSettings.h"
#include "online/backend/EmbeddedBackend.h"
#include "online/backend/RestBackendClient.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};

std::shared_ptr<backend::BackendClient> g_client;

class Poller final : public engine::EngineModule {
public:
    void BeginFrame() override {
        // The local copy keeps the client alive through Poll even if a callback replaces or resets
        // g_client meanwhile.
        std::shared_ptr<backend::BackendClient> client = g_client;
        if (client) client->Poll();
    }
};

void JoinEngine() {
    static Poller poller;
    if (engine::Engine::Exists()) engine::Engine::Current().AddModule(&poller);
}

const bool kReset = engine::ProcessState::Register("demo backend client", [] { g_client.reset(); });

std::shared_ptr<backend::BackendClient> MakeClient() {
    const char* title = std::getenv(PlayFabDemoUtility::kTitleVariable);
    // An unset or malformed title, or a Make that returns null, falls through to the embedded
    // backend below.
    if (title && backend::RestBackendClient::IsValidTitleId(title)) {
        BackendSettings settings;
        settings.set_titleId(title);
        if (auto client = backend::BackendClient::Make(&settings)) {
            kLog.Info("Backend demos use the development title {}", title);
            return client;
        }
    }
    return std::make_shared<backend::EmbeddedBackend>(engine::Files::DataFolder() /
                                                      PlayFabDemoUtility::kBackendFile);
}

}  // namespace

backend::BackendClient& PlayFabDemoUtility::Client() {
    (void)kReset;
    if (!g_client) g_client = MakeClient();
    JoinEngine();
    return *g_client;
}

void PlayFabDemoUtility::Install(std::shared_ptr<backend::BackendClient> client) {
    g_client = std::move(client);
    JoinEngine();
}

void PlayFabDemoUtility::Login() {
    backend::BackendClient& client = Client();
    if (client.IsClientLoggedIn()) return;
    client.LoginWithCustomID(
        {engine::Crypto::NewGuid(), true},
        [](const backend::LoginResult&) { kLog.Info("Complete logged in"); },
        [](const backend::BackendError&) { kLog.Info("Fail logged in"); });
}

engine::Routine PlayFabDemoUtility::LoginProcess(const std::function<void(bool)>& resultIn) {
    // Copied into the coroutine's frame because the parameter is a reference: StartLogin passes a
    // local that is gone once it returns.
    const std::function<void(bool)> result = resultIn;
    Login();
    float limit = kLoginLimitSeconds;
    while (true) {
        if (Client().IsClientLoggedIn() || limit <= 0) {
            // A client already logged in on the first pass reports true with the limit still at
            // 10.
            if (result) result(limit > 0);
            co_return;
        }
        limit -= engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
}

PlayFabDemoUtility::LoginWait PlayFabDemoUtility::StartLogin(engine::Component& owner) {
    // Shared between the callback and the caller, so the flag outlives whichever lets go first. It
    // stays false until a login succeeds.
    auto loggedIn = std::make_shared<bool>(false);
    const std::function<void(bool)> onLogin = [loggedIn](bool ok) { *loggedIn = ok; };
    return {owner.StartRoutine(LoginProcess(onLogin)), loggedIn};
}

}  // namespace morvella
