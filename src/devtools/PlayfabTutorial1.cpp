/*
 * Sends one login at start through the demos' shared client, under a newly generated id with
 * account creation on; a failure logs a fixed warning first and then the backend's report as an
 * error.
 */
#include "devtools/PlayfabTutorial1.h"

#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(PlayfabTutorial1);

void PlayfabTutorial1::Start() {
    PlayFabDemoUtility::Client().LoginWithCustomID(
        {engine::Crypto::NewGuid(), true},
        [](const backend::LoginResult&) { kLog.Info("PlayFab APIコールが成功しましたよ！"); },
        [](const backend::BackendError& error) {
            kLog.Warning("PlayFab APIコールが失敗しましたよ！");
            kLog.Error("{}", error.GenerateErrorReport());
        });
}

}  // namespace morvella
