#pragma once
// A real-time wait a routine keeps and awaits again and again without making a new wait
// each time (receipt printing, the mouth's timings):
//
//   ReusableWaitForSeconds wait;
//   co_await wait.SetTime(0.5f);   // 0.5 s of real time, whatever the time scale
//
// The deadline is in real seconds since start-up, so neither the time scale nor a pause
// stretches it. Needs a running engine; the instance must outlive the wait.

#include "engine/routines/Routine.h"

namespace morvella {

class ReusableWaitForSeconds {
public:
    /// Deadline 0: awaiting it does not wait until it is armed.
    ReusableWaitForSeconds() = default;
    explicit ReusableWaitForSeconds(float seconds);

    /// Arms the wait for `seconds` of real time from now.
    ReusableWaitForSeconds& SetTime(float seconds);
    bool keepWaiting() const;
    /// The deadline, in real seconds since start-up.
    double waitTime() const { return _waitTime; }

    bool await_ready() const noexcept { return !keepWaiting(); }
    void await_suspend(engine::Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}

private:
    double _waitTime = 0;
};

}  // namespace morvella
