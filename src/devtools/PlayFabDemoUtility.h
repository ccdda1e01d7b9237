#pragma once
// What the backend demos share: their own backend client, apart from the game's (an embedded
// backend in "demo-backend.json" of the data folder, or a hosted development title when
// MORVELLA_DEMO_TITLE_ID names one), and the throw-away login the demos start with. Nothing
// here touches the player's account.

#include <functional>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "online/backend/BackendClient.h"

namespace morvella {

class PlayFabDemoUtility {
public:
    static constexpr const char* kBackendFile = "demo-backend.json";
    static constexpr const char* kTitleVariable = "MORVELLA_DEMO_TITLE_ID";
    static constexpr float kLoginLimitSeconds = 10;

    /// The demos' client, made on first use and polled at the start of every frame.
    static backend::BackendClient& Client();
    /// Replaces the demos' client (tests); null drops it.
    static void Install(std::shared_ptr<backend::BackendClient> client);

    /// Logged out: logs in under a new random id, making a new account each time.
    static void Login();
    /// Calls Login(), then calls `result` once: true the frame the client is logged in,
    /// false when 10 s of unscaled time have gone by first.
    static engine::Routine LoginProcess(const std::function<void(bool)>& result);

    /// A LoginProcess running on a demo: await `routine`, then read `loggedIn`.
    struct LoginWait {
        engine::RoutineHandle routine;
        std::shared_ptr<bool> loggedIn;
    };
    static LoginWait StartLogin(engine::Component& owner);
};

}  // namespace morvella
