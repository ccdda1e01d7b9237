#pragma once
// `co_await WaitForRoutine(StartRoutine(Step()));` runs a step routine and waits for its end,
// going straight on (no frame's pause) when the step ended while starting.

#include "engine/routines/Routine.h"

namespace morvella {

struct WaitForRoutine {
    explicit WaitForRoutine(engine::RoutineHandle handle) : handle(handle) {}
    engine::RoutineHandle handle;
    bool await_ready() const noexcept { return !handle.IsRunning(); }
    bool await_suspend(engine::Routine::Handle waiter) noexcept { return handle.await_suspend(waiter); }
    void await_resume() const noexcept {}
};

}  // namespace morvella
