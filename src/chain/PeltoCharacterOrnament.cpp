/*
 * Drops an ornament off its parent, then runs a routine that keeps counting for as long as its
 * counter exists.
 */
#include "chain/PeltoCharacterOrnament.h"

#include "core/instances/BaseInstanceDestroyer.h"
#include "engine/core/Random.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

bool PeltoCharacterOrnament::IsRunning() const {
    return _running && _running.IsRunning();
}

void PeltoCharacterOrnament::DisconnectFromOwner() {
    transform().SetParent(nullptr, true);
    if (BaseInstanceDestroyer* registry = BaseInstanceDestroyer::Instance()) registry->Regist(sceneObject());
    if (engine::Rigidbody* body = _rb2d.get()) body->AddTorque(engine::Random::Range(-10.0f, 10.0f));
    _running = StartRoutine(Count());
}

engine::Routine PeltoCharacterOrnament::Count() {
    // The reference is tested again after each wait, so the routine ends by itself once the
    // counter is destroyed.
    while (_counter) {
        // Counting comes before the wait: at an interval of 0.5 the counts fall at 0, 0.5 and 1 s.
        _counter->IncrementCounter();
        co_await engine::WaitForSeconds(_counterInterval);
    }
}

void PeltoCharacterOrnament::Reflect(engine::Reflector& r) {
    r("rb2d", _rb2d)("counter", _counter)("counterInterval", _counterInterval);
}

MV_REGISTER_COMPONENT(PeltoCharacterOrnament);

}  // namespace morvella
