#pragma once
// The chain head's fall-speed driver: holds the head's permanent fall velocity for the current
// chain length and the temporary velocity the flick boost adds to it. Falling objects read the
// permanent velocity through MVPlayerControlsSystem each physics step.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace morvella {

class MVVelocityAdjuster : public engine::Component {
public:
    /// The body the adjuster drives.
    enum class ApplyBodyTarget { HeadCharacter = 0 };

    /// Metres per second: x 0, y the head's target fall velocity (negative, downwards).
    engine::Vector2 permanentVelocity() const { return _permanentVelocity; }

    void Reflect(engine::Reflector& r) override;

private:
    ApplyBodyTarget _applyTarget = ApplyBodyTarget::HeadCharacter;
    engine::Vector2 _permanentVelocity{};
    engine::Vector2 _temporaryVelocity{};
};

}  // namespace morvella
