#pragma once
// Development only: three buttons on the engine's random generator: draw and log a number
// from 0 to 1, save the generator's state, and restore it so the same numbers come again.

#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace morvella::Users::Tavik {

class TestRandom : public engine::Component {
public:
    void CreateRandomNum();
    void SaveState();
    void LoadState();
    /// The number the last CreateRandomNum drew.
    float lastNumber() const { return _lastNumber; }

private:
    engine::Random::State _state = engine::Random::state();
    float _lastNumber = 0;
};

}  // namespace morvella::Users::Tavik
