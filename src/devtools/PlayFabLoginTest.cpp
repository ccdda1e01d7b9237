/*
 * Start reads the account id from the environment once, and Update turns mouse presses into logins
 * through the demos' shared client, doing nothing while the id is empty.
 */
#include "devtools/PlayFabLoginTest.h"

#include <cstdlib>

#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(PlayFabLoginTest);

void PlayFabLoginTest::Start() {
    const char* id = std::getenv(kCustomIdVariable);
    _customID = id ? id : "";
    if (_customID.empty())
        kLog.Info("PlayFabLoginTest: set {} to log the test account in", kCustomIdVariable);
}

void PlayFabLoginTest::Update() {
    if (_customID.empty()) return;
    // When both buttons go down in one frame, the primary one wins and a single request is sent.
    if (engine::Input::GetMouseButtonDown(0)) {
        Send(true);
    } else if (engine::Input::GetMouseButtonDown(1)) {
        Send(false);
    }
}

void PlayFabLoginTest::Send(bool createAccount) {
    const char* done = createAccount ? "Complete Logged in" : "Exist";
    // Capturing the bare pointer is enough, since it points at a string literal that outlives the
    // reply.
    PlayFabDemoUtility::Client().LoginWithCustomID(
        {_customID, createAccount}, [done](const backend::LoginResult&) { kLog.Info("{}", done); },
        [](const backend::BackendError& error) { kLog.Info("{}", error.GenerateErrorReport()); });
}

}  // namespace morvella
