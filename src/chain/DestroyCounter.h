#pragma once
// Counts up and destroys its scene object once the count reaches its limit: ornaments that
// dropped off, and level objects left behind by the chain.

#include "engine/scene/Component.h"

namespace morvella {

class DestroyCounter : public engine::Component {
public:
    int Counter() const { return _counter; }
    int CounterLimit() const { return _counterLimit; }
    void set_counterLimit(int limit) { _counterLimit = limit; }

    /// Adds one; at the limit or beyond, destroys the scene object at the end of the frame.
    void IncrementCounter();

    void Reflect(engine::Reflector& r) override;

private:
    int _counter = 0;
    int _counterLimit = 0;
};

}  // namespace morvella
