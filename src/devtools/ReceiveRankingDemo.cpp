/*
 * Shows the first statistic of the logged-in demo account. Each click starts its own routine,
 * which waits for the login, sends the request and ends without waiting for the answer. The reply
 * handler writes the label later, on its own; a failed request is only logged and leaves the label
 * as it was.
 */
#include "devtools/ReceiveRankingDemo.h"

#include <memory>

#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(ReceiveRankingDemo);
MV_REGISTER_METHOD(ReceiveRankingDemo, OnClick);

void ReceiveRankingDemo::Start() {
    // Names come from the backend: shown as written.
    if (engine::Text* text = _displayText.get()) text->set_richText(false);
    if (engine::Button* button = _button.get()) button->onClick().AddListener([this] { OnClick(); });
}

engine::Routine ReceiveRankingDemo::Run() {
    PlayFabDemoUtility::LoginWait login = PlayFabDemoUtility::StartLogin(*this);
    co_await login.routine;
    if (!*login.loggedIn) co_return;
    // The handler gets its own reference to the label instead of `this`, so it does not need the
    // demo when the reply comes. It looks the label up again then and gives up if there is none.
    engine::Ref<engine::Text> display = _displayText;
    PlayFabDemoUtility::Client().GetPlayerStatistics(
        {},
        [display](const backend::GetPlayerStatisticsResult& reply) {
            kLog.Info("Received the following Statistics");
            engine::Text* text = display.get();
            if (!text) return;
            // Must come before front(), which is undefined on an empty list.
            if (reply.Statistics.empty()) {
                text->set_text("Not found Statistics");
                return;
            }
            const backend::StatisticValue& first = reply.Statistics.front();
            text->set_text(first.StatisticName + " : value  " + std::to_string(first.Value) + " : version" +
                           std::to_string(first.Version));
        },
        [](const backend::BackendError& error) { kLog.Error("{}", error.GenerateErrorReport()); });
}

}  // namespace morvella
