#pragma once
// Makes a level object fall at a speed relative to the chain: each physics step an impulse
// sets its y speed to the chain-length speed of the world settings, plus its own offset
// (drawn once when it wakes) and the head's lasting velocity. Without the falling flag, a
// head, a body, the controls system or world settings the step does nothing.
//
//   {"type": "RelativeVelocityAdjuster", "_selfRb2d": "Kite", "_uniqueVeloityRange": {"min": 0, "max": 5}}

#include "core/helpers/MinMax.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella::Levels::RelativeFallings {

class RelativeVelocityAdjuster : public engine::Component {
public:
    float uniqueVelocity() const { return _uniqueVelocity; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override { _uniqueVelocity = _uniqueVeloityRange.random(); }
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> _selfRb2d;
    bool _useUniqueVelocity = true;
    MinMax _uniqueVeloityRange{0, 5};
    float _uniqueVelocity = 0;
};

}  // namespace morvella::Levels::RelativeFallings
