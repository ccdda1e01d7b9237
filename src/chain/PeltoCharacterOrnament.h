#pragma once
// A decoration of a character (a hat) that drops off when the character first sticks to the
// chain: it leaves its parent where it is, spins, and its destroy counter removes it after a
// few counts of game time.

#include "chain/DestroyCounter.h"
#include "engine/physics/Physics.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class PeltoCharacterOrnament : public engine::Component {
public:
    engine::Rigidbody* rb2d() const { return _rb2d.get(); }
    DestroyCounter* counter() const { return _counter.get(); }
    /// Seconds of game time between counts.
    float counterInterval() const { return _counterInterval; }
    bool IsRunning() const;

    /// Detaches keeping the world pose, registers with the instance registry, spins the body
    /// by a torque drawn from -10..10 and counts at once, then every counterInterval.
    void DisconnectFromOwner();

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Count();

    engine::Ref<engine::Rigidbody> _rb2d;
    engine::Ref<DestroyCounter> _counter;
    float _counterInterval = 0.5f;
    engine::RoutineHandle _running;
};

}  // namespace morvella
