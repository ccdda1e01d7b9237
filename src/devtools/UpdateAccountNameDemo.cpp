/*
 * Logs in and then sends a rename request, one run at a time. A click picks the name and raises
 * _running; the routine waits for the login, sends the request and lowers the flag.
 */
#include "devtools/UpdateAccountNameDemo.h"

#include <memory>

#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(UpdateAccountNameDemo);
MV_REGISTER_METHOD(UpdateAccountNameDemo, OnClick);

void UpdateAccountNameDemo::Start() {
    if (engine::Button* button = _button.get()) button->onClick().AddListener([this] { OnClick(); });
}

void UpdateAccountNameDemo::OnClick() {
    // A click during a run is dropped, not queued.
    if (_running) return;
    const engine::InputField* field = _nameInputField.get();
    std::string name = field && !field->text().empty() ? field->text() : std::string(kSampleName);
    _running = true;
    StartRoutine(Run(name));
}

engine::Routine UpdateAccountNameDemo::Run(const std::string& nameIn) {
    // The parameter refers to a local of OnClick, which may be gone after the wait, so the routine
    // keeps its own copy.
    const std::string name = nameIn;
    PlayFabDemoUtility::LoginWait login = PlayFabDemoUtility::StartLogin(*this);
    co_await login.routine;
    if (*login.loggedIn) {
        PlayFabDemoUtility::Client().UpdateUserTitleDisplayName(
            {name},
            [](const backend::UpdateUserTitleDisplayNameResult&) { kLog.Info("Updated display name"); },
            [](const backend::BackendError& error) { kLog.Error("{}", error.GenerateErrorReport()); });
    }
    // Also reached when the login failed. The rename's reply is not waited for, so it may be
    // logged after this.
    _running = false;
}

}  // namespace morvella
