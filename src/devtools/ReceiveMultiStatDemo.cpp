/*
 * Times a parallel read of several leaderboards. A click raises `_running`, waits for the demo
 * login, then sends one request per name in `_statNames` without waiting in between. The reply
 * handlers write into a shared state block, and the routine polls it once a frame until no entry
 * is pending. It then shows the elapsed time and one line per name in list order, whatever order
 * the replies came in. `_running` drops on each way out of the routine, so clicks during a run are
 * ignored.
 */
#include "devtools/ReceiveMultiStatDemo.h"

#include <algorithm>
#include <memory>

#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(ReceiveMultiStatDemo);
MV_REGISTER_METHOD(ReceiveMultiStatDemo, OnClick);

void ReceiveMultiStatDemo::Reflect(engine::Reflector& r) {
    r("button", _button)("elapsed", _elapsed)("score", _score)("statNames", _statNames);
}

void ReceiveMultiStatDemo::Start() {
    if (engine::Button* button = _button.get()) button->onClick().AddListener([this] { OnClick(); });
}

void ReceiveMultiStatDemo::OnClick() {
    if (_running) return;
    _running = true;
    StartRoutine(Run());
}

engine::Routine ReceiveMultiStatDemo::Run() {
    PlayFabDemoUtility::LoginWait login = PlayFabDemoUtility::StartLogin(*this);
    co_await login.routine;
    if (!*login.loggedIn) {
        _running = false;
        co_return;
    }
    struct State {
        std::vector<int> status;  // 0 pending, 1 done, -1 failed
        std::vector<int> position;
    };
    // Held by shared_ptr in both handlers as well as the routine, so a late reply still has
    // somewhere to write if the routine is gone.
    auto state = std::make_shared<State>();
    state->status.assign(_statNames.size(), 0);
    state->position.assign(_statNames.size(), -1);
    backend::BackendClient& client = PlayFabDemoUtility::Client();
    const double started = engine::Time::realtimeSinceStartup();
    for (size_t i = 0; i < _statNames.size(); ++i) {
        client.GetLeaderboardAroundPlayer(
            {_statNames[i], 1},
            [state](const backend::GetLeaderboardAroundPlayerResult& reply) {
                // The cast must name the exact type sent as caller value, here the size_t loop
                // index; another type would make any_cast throw.
                const size_t index = std::any_cast<size_t>(reply.customData);
                state->status[index] = 1;
                state->position[index] = reply.Leaderboard.empty() ? -1 : reply.Leaderboard.front().Position;
            },
            [state](const backend::BackendError& error) {
                kLog.Error("{}", error.GenerateErrorReport());
                const size_t index = std::any_cast<size_t>(error.customData);
                state->status[index] = -1;
                state->position[index] = -1;
            },
            i);
    }
    // A failure counts as answered (-1), so only a 0 keeps the wait going. An empty name list ends
    // it at once.
    while (std::find(state->status.begin(), state->status.end(), 0) != state->status.end())
        co_await engine::NextFrame{};
    const auto ms = static_cast<long long>((engine::Time::realtimeSinceStartup() - started) * 1000);
    if (engine::Text* elapsed = _elapsed.get()) elapsed->set_text(std::to_string(ms) + "ms");
    std::string lines;
    for (size_t i = 0; i < _statNames.size(); ++i)
        lines += _statNames[i] + ":" + std::to_string(state->position[i]) + "\n";
    if (engine::Text* score = _score.get()) score->set_text(lines);
    _running = false;
}

}  // namespace morvella
