#pragma once
// Sways a body sideways: each physics step a force pulls its x speed toward
// sin(t * pi * frequency) * amplitude, t running on physics steps from the start position.
//
//   {"type": "HorizontalSinMove", "_rb2d": "Bird", "_amplitude": 2, "_frequency": 0.5}

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella::Levels::Moves {

class HorizontalSinMove : public engine::Component {
public:
    /// Does nothing.
    void Flip(float position) {}
    float timePosition() const { return _timePosition; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override { _timePosition = _startTimePosition; }
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> _rb2d;
    float _amplitude = 10;
    float _frequency = 1;
    float _speedFactor = 50;
    float _startTimePosition = 0.5f;
    engine::ForceMode _forceMode = engine::ForceMode::Force;
    /// Logs the sine each step.
    bool _flipOnTurn = false;
    float _timePosition = 0;
};

}  // namespace morvella::Levels::Moves
