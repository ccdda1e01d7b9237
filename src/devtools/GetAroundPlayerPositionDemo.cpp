/*
 * A button press starts a coroutine that logs in, requests the scores around that account and
 * writes the reply into a label. The request goes out only after the login routine has finished
 * and reported success. The reply arrives later through a callback; an error goes to the log and
 * leaves the label as it was.
 */
#include "devtools/GetAroundPlayerPositionDemo.h"

#include <memory>
#include <optional>

#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(GetAroundPlayerPositionDemo);
MV_REGISTER_METHOD(GetAroundPlayerPositionDemo, OnClick);

void GetAroundPlayerPositionDemo::Start() {
    // Rich text is off so that tag-like characters in a display name show as written.
    if (engine::Text* text = _displayText.get()) text->set_richText(false);
    if (engine::Button* button = _button.get()) button->onClick().AddListener([this] { OnClick(); });
}

engine::Routine GetAroundPlayerPositionDemo::Run() {
    PlayFabDemoUtility::LoginWait login = PlayFabDemoUtility::StartLogin(*this);
    co_await login.routine;
    if (!*login.loggedIn) co_return;
    // Copied to a local so the reply callback holds its own reference and not `this`; the label is
    // looked up again when the reply arrives and skipped if null.
    engine::Ref<engine::Text> display = _displayText;
    PlayFabDemoUtility::Client().GetLeaderboardAroundPlayer(
        {"Test_1", std::nullopt},
        [display](const backend::GetLeaderboardAroundPlayerResult& reply) {
            kLog.Info("Received the around player");
            std::string lines;
            for (const backend::PlayerLeaderboardEntry& entry : reply.Leaderboard)
                lines += std::to_string(entry.Position) + " : " + entry.DisplayName + " : " +
                         std::to_string(entry.StatValue) + "\n";
            if (engine::Text* text = display.get()) text->set_text(lines);
        },
        [](const backend::BackendError& error) { kLog.Error("{}", error.GenerateErrorReport()); });
}

}  // namespace morvella
