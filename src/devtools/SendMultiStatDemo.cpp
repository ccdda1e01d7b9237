/*
 * Sends a batch of random statistics in one request and times the answer. A click raises
 * `_running` and waits for the demo login; the routine then draws a value per name, shows the
 * values and hands the request over. The success handler fills in the elapsed time later, while an
 * error is only logged.
 */
#include "devtools/SendMultiStatDemo.h"

#include <memory>

#include "devtools/PlayFabDemoUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger kLog{"demo"};
}

MV_REGISTER_COMPONENT(SendMultiStatDemo);
MV_REGISTER_METHOD(SendMultiStatDemo, OnClick);

void SendMultiStatDemo::Reflect(engine::Reflector& r) {
    r("button", _button)("elapsed", _elapsed)("score", _score)("statNames", _statNames);
}

void SendMultiStatDemo::Start() {
    if (engine::Button* button = _button.get()) button->onClick().AddListener([this] { OnClick(); });
}

void SendMultiStatDemo::OnClick() {
    if (_running) return;
    _running = true;
    StartRoutine(Run());
}

engine::Routine SendMultiStatDemo::Run() {
    PlayFabDemoUtility::LoginWait login = PlayFabDemoUtility::StartLogin(*this);
    co_await login.routine;
    if (!*login.loggedIn) {
        _running = false;
        co_return;
    }
    backend::UpdatePlayerStatisticsRequest request;
    std::string lines;
    for (const std::string& name : _statNames) {
        // The upper bound of Range is left out of the draw, so the + 1 lets kMost itself come up.
        const int value = engine::Random::Range(kLeast, kMost + 1);
        request.Statistics.push_back({name, value});
        lines += name + ":" + std::to_string(value) + "\n";
    }
    // Shown before the request goes out: these are the values sent, not a confirmation from the
    // backend.
    if (engine::Text* score = _score.get()) score->set_text(lines);
    const double started = engine::Time::realtimeSinceStartup();
    // The success handler carries copies of the label reference and the start time rather than
    // `this`, as it runs after the routine has ended.
    engine::Ref<engine::Text> elapsed = _elapsed;
    PlayFabDemoUtility::Client().UpdatePlayerStatistics(
        request,
        [started, elapsed](const backend::UpdatePlayerStatisticsResult&) {
            const auto ms = static_cast<long long>((engine::Time::realtimeSinceStartup() - started) * 1000);
            kLog.Info("Sent request. {}ms", ms);
            if (engine::Text* text = elapsed.get()) text->set_text(std::to_string(ms) + "ms");
        },
        [](const backend::BackendError& error) { kLog.Error("{}", error.GenerateErrorReport()); });
    // The flag covers the login and the hand-over of the request, not the reply, so isRunning()
    // can be false while the time is still to come.
    _running = false;
}

}  // namespace morvella
