#pragma once
// Raises its bound event at random intervals of game time: on its first frame, then each time
// a fresh interval drawn from `intervalRange` has passed. It stands still while time is stopped.

#include "core/helpers/MinMax.h"
#include "engine/scene/BoundEvent.h"
#include "engine/scene/Component.h"

namespace morvella {

class Timer : public engine::Component {
public:
    using TimerEvent = engine::BoundEvent;

    const MinMax& intervalRange() const { return _intervalRange; }
    TimerEvent& timerEvent() { return _timerEvent; }
    /// Seconds of game time since the last event.
    float elapsed() const { return _elapsed; }
    /// Seconds at which the next event is raised.
    float next() const { return _next; }

    /// Restarts the count with a new interval drawn from the global generator.
    void Reset();

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    MinMax _intervalRange{1, 2};
    TimerEvent _timerEvent;
    float _elapsed = 0;
    float _next = 0;
};

}  // namespace morvella
