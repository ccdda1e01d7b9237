#pragma once
// A world object that keeps pace with the falling chain: each physics step its body's vertical
// velocity is pushed to the chain head's fall velocity plus an extra speed from the world
// settings and, optionally, its own offset drawn once when it wakes. Its horizontal velocity
// is left alone.

#include "chain/MVWorldObject.h"
#include "core/helpers/MinMax.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"

namespace morvella {

class MVFallingObject : public MVWorldObject {
public:
    /// The impulse of the last adjustment of any falling object; x stays 0.
    static engine::Vector2 adjustmentVector() { return _adjustmentVector; }

    bool canAdjustVelocityToPlayer() const { return _canAdjustVelocityToPlayer; }
    void set_canAdjustVelocityToPlayer(bool value) { _canAdjustVelocityToPlayer = value; }
    bool useUniqueVelocity() const { return _useUniqueVelocity; }
    void set_useUniqueVelocity(bool value) { _useUniqueVelocity = value; }
    const MinMax& uniqueVelocityOffsetRange() const { return _uniqueVelocityOffsetRange; }
    /// Metres per second, drawn at wake whether or not useUniqueVelocity is on.
    float uniqueVelocityOffset() const { return _uniqueVelocityOffset; }

    /// One pace-keeping step. Does nothing while pace keeping is off (here or in MVRuntimeData),
    /// without a head or body, and without the stage's controls system, its velocity adjuster
    /// or world settings in force.
    void AdjustVelocityToPlayer();

    void Reflect(engine::Reflector& r) override;

protected:
    /// Draws the offset from the global generator, so wake order is part of a level's draws.
    /// Subclasses that override it call this first.
    void Awake() override;
    void FixedUpdate() override;

private:
    static inline engine::Vector2 _adjustmentVector{};
    static inline const bool _processReset =
        engine::ProcessState::Register("falling adjustment", [] { _adjustmentVector = {}; });

    bool _canAdjustVelocityToPlayer = true;
    bool _useUniqueVelocity = true;
    MinMax _uniqueVelocityOffsetRange{-5, 5};
    float _uniqueVelocityOffset = 0;
};

}  // namespace morvella
