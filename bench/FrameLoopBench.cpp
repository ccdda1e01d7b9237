// The frame loop's own cost: 1,000 objects with a per-frame component and 100 routines waiting.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace {

// Gives the loop something to do per object: an Update that reads the frame's time, and a routine
// that sleeps again whenever it wakes, so the number waiting holds steady.
class Ticker : public engine::Component {
public:
    float total = 0;
    engine::Routine Wait() {
        while (true) co_await engine::WaitForSeconds(1000.0f);
    }

protected:
    void Update() override { total += engine::Time::deltaTime(); }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    morvella::testing::Harness harness;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i)
        tickers.push_back(engine::SceneObject::Create("ticker")->AddComponent<Ticker>());
    for (int i = 0; i < 100; ++i) tickers[i]->StartRoutine(tickers[i]->Wait());
    // Two untimed frames let the new components and routines get going before measurement.
    harness.Step(2);
    for (auto _ : state) harness.Step(1);
    // One item is one frame, so items per second reads as frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
