/*
 * Times the read of one leaderboard page and lists its entries. A click raises `_running`, waits
 * for the demo login, picks the statistic's name from the drop-down and requests `_resultCount`
 * entries from `_startPosition`. The handlers fill a shared state block that the routine polls
 * each frame before it writes the labels. The flag is lowered on each path out of the routine,
 * which lets the next click through.
 */
#include "devtools/ReceiveMultiStatDemo2.h"

#include <memory>
#include <optional>
#include <vector>

#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(ReceiveMultiStatDemo2);
MV_REGISTER_METHOD(ReceiveMultiStatDemo2, OnClick);

void ReceiveMultiStatDemo2::Reflect(engine::Reflector& r) {
    r("button", _button)("elapsed", _elapsed)("statList", _statList)("score", _score)(
        "startPosition", _startPosition)("resultCount", _resultCount);
}

void ReceiveMultiStatDemo2::Start() {
    // Player names are part of the output, so markup inside them must show as plain characters.
    if (engine::Text* score = _score.get()) score->set_richText(false);
    if (engine::Button* button = _button.get()) button->onClick().AddListener([this] { OnClick(); });
}

void ReceiveMultiStatDemo2::OnClick() {
    if (_running) return;
    _running = true;
    StartRoutine(Run());
}

engine::Routine ReceiveMultiStatDemo2::Run() {
    PlayFabDemoUtility::LoginWait login = PlayFabDemoUtility::StartLogin(*this);
    co_await login.routine;
    if (!*login.loggedIn) {
        _running = false;
        co_return;
    }
    std::string name = "Ranking_0";
    if (const engine::Dropdown* list = _statList.get()) {
        const int at = list->value();
        // An index outside the options, as with an empty list, keeps the default name instead of
        // reading past the end.
        if (at >= 0 && at < static_cast<int>(list->options().size())) name = list->options()[at].text;
    }
    struct State {
        bool done = false;
        double stopped = 0;
        std::vector<backend::PlayerLeaderboardEntry> entries;
    };
    auto state = std::make_shared<State>();
    const double started = engine::Time::realtimeSinceStartup();
    PlayFabDemoUtility::Client().GetLeaderboard(
        {name, _startPosition, _resultCount},
        [state](const backend::GetLeaderboardResult& reply) {
            // The clock is read in the handler rather than after the wait, so the frame the
            // routine needs to notice the reply is not counted.
            state->stopped = engine::Time::realtimeSinceStartup();
            kLog.Info("Complete!");
            // Copied because the routine reads the entries after this handler has returned. `done`
            // is set last, once the data is in place.
            state->entries = reply.Leaderboard;
            state->done = true;
        },
        [state](const backend::BackendError& error) {
            state->stopped = engine::Time::realtimeSinceStartup();
            kLog.Warning("{}", error.GenerateErrorReport());
            state->done = true;
        });
    while (!state->done) co_await engine::NextFrame{};
    // Seconds to whole milliseconds, cut off: started 10.0 and stopped 10.25 gives "250ms".
    const auto ms = static_cast<long long>((state->stopped - started) * 1000);
    if (engine::Text* elapsed = _elapsed.get()) elapsed->set_text(std::to_string(ms) + "ms");
    // True for an empty board and also after an error, which leaves the entries unfilled. Either
    // way the time is updated and the score label keeps its earlier text.
    if (state->entries.empty()) {
        _running = false;
        co_return;
    }
    std::string lines;
    for (const backend::PlayerLeaderboardEntry& entry : state->entries)
        lines += std::to_string(entry.Position) + ":" + entry.DisplayName + ":" +
                 std::to_string(entry.StatValue) + "\n";
    if (engine::Text* score = _score.get()) score->set_text(lines);
    _running = false;
}

}  // namespace morvella
