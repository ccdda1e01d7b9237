/*
 * Logs in to PlayFab with a freshly made GUID as the custom id, then moves on to a new one. The
 * callbacks only log the outcome, so the next id is shown whether the login succeeds or fails.
 */
#include "devtools/CreateAccountDemo.h"

#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(CreateAccountDemo);
MV_REGISTER_METHOD(CreateAccountDemo, OnClickCreate);

void CreateAccountDemo::Start() {
    if (_guidText.get()) ShowNextGuid();
    if (engine::Button* button = _createButton.get())
        button->onClick().AddListener([this] { OnClickCreate(); });
}

void CreateAccountDemo::ShowNextGuid() {
    _guid = engine::Crypto::NewGuid();
    if (engine::Text* text = _guidText.get()) text->set_text(_guid);
}

void CreateAccountDemo::OnClickCreate() {
    // The `true` asks for an account to be created when the id is unknown, as a new GUID is.
    PlayFabDemoUtility::Client().LoginWithCustomID(
        {_guid, true}, [](const backend::LoginResult&) { kLog.Info("PlayFab APIコールが成功しましたよ！"); },
        [](const backend::BackendError& error) {
            kLog.Warning("PlayFab APIコールが失敗しましたよ！");
            kLog.Error("{}", error.GenerateErrorReport());
        });
    // Replacing the id here makes the next click create another account instead of logging in to
    // this one.
    ShowNextGuid();
}

}  // namespace morvella
