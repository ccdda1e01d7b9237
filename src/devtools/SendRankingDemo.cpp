/*
 * Sends one score to the backend and holds off further clicks while doing so. A click raises
 * `_sending`, reads the value and starts a routine that logs in if needed, waits for the login,
 * sends the statistic and waits for its answer. Both waits poll once a frame.
 */
#include "devtools/SendRankingDemo.h"

#include <memory>

#include "devtools/DevTextHelpers.h"
#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Crypto.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(SendRankingDemo);
MV_REGISTER_METHOD(SendRankingDemo, OnClickSend);
MV_REGISTER_METHOD(SendRankingDemo, ResetSending);

void SendRankingDemo::Reflect(engine::Reflector& r) {
    r("scoreInputField", _scoreInputField)("sendButton", _sendButton);
}

void SendRankingDemo::Start() {
    if (engine::Button* button = _sendButton.get()) button->onClick().AddListener([this] { OnClickSend(); });
}

int SendRankingDemo::ValueToSend() const {
    const engine::InputField* field = _scoreInputField.get();
    if (!field) return 100;
    return ParseWholeNumber(field->text()).value_or(0);
}

void SendRankingDemo::OnClickSend() {
    if (_sending) return;
    _sending = true;
    // The value is read at the click, before any login wait, so typing during the wait does not
    // change what is sent.
    StartRoutine(Send(ValueToSend()));
}

engine::Routine SendRankingDemo::Send(int value) {
    backend::BackendClient& client = PlayFabDemoUtility::Client();
    // Its own copy of the utility's login: the same request and lines.
    if (!client.IsClientLoggedIn()) {
        client.LoginWithCustomID(
            {engine::Crypto::NewGuid(), true},
            [](const backend::LoginResult&) { kLog.Info("Complete logged in"); },
            [](const backend::BackendError&) { kLog.Info("Fail logged in"); });
    }
    // Counts down in unscaled time, so a changed or stopped time scale does not stretch the limit.
    float limit = PlayFabDemoUtility::kLoginLimitSeconds;
    // Asks the client itself, as the login handlers only log. A refused login therefore waits out
    // the full limit before it ends as "Time out".
    while (!client.IsClientLoggedIn()) {
        if (limit <= 0) {
            kLog.Info("Time out");
            co_return;
        }
        limit -= engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    kLog.Info("Send");
    // The reply lands in shared state: the routine dies with the demo, the handlers may not.
    auto answered = std::make_shared<bool>(false);
    client.UpdatePlayerStatistics(
        {{{"Test_1", value}}},
        [answered](const backend::UpdatePlayerStatisticsResult&) {
            kLog.Info("Complete sending.");
            *answered = true;
        },
        [answered](const backend::BackendError& error) {
            kLog.Info("{}", error.GenerateErrorReport());
            *answered = true;
        });
    while (!*answered) co_await engine::NextFrame{};
    _sending = false;
}

}  // namespace morvella
