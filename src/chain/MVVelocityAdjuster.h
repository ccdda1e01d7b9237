#pragma once
// The chain head's fall-speed driver. It holds the head's permanent fall velocity for the
// current chain length (y = -connection2TargetVelocityCurve.Map(ConnectionCount) of the world
// settings in force, recomputed on each connection event and published as
// MVRuntimeData::CurrentSpeed) and the temporary velocity the flick boost adds to it. Each
// physics step, while CanAdjustFallingVelocity, the head's main body gets the impulse that
// brings its y velocity to their sum (not scaled by mass: a unit-mass head reaches it
// exactly); x is left to steering and the line-up. Falling objects read the permanent
// velocity through MVPlayerControlsSystem.
//
//   {"type": "MVVelocityAdjuster", "_sbm": "Chain"}

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MorvellaManager;
class PeltoCharacter;

class MVVelocityAdjuster : public engine::Component {
public:
    /// The body the adjuster drives.
    enum class ApplyBodyTarget { HeadCharacter = 0 };

    /// Metres per second: x 0, y the head's target fall velocity (negative, downwards).
    engine::Vector2 permanentVelocity() const { return _permanentVelocity; }
    engine::Vector2 temporaryVelocity() const { return _temporaryVelocity; }
    void SetTemporaryVelocity(float x, float y) { _temporaryVelocity = {x, y}; }
    /// The temporary fall velocity (y); x is kept.
    void SetTemporarySpeed(float y) { _temporaryVelocity.y = y; }

    MorvellaManager* sbm() const;
    void set_sbm(MorvellaManager* manager);

    /// The permanent velocity for MVRuntimeData::ConnectionCount (the argument is not used).
    /// Without world settings it stays as it was.
    void ApplyParameters(int connectionsCount);

    void OnConnectCharacter(PeltoCharacter* character);
    void OnDisconnectCharacter(PeltoCharacter* character);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<MorvellaManager> _sbm;
    ApplyBodyTarget _applyTarget = ApplyBodyTarget::HeadCharacter;
    engine::Vector2 _permanentVelocity{};
    engine::Vector2 _temporaryVelocity{};
};

}  // namespace morvella
