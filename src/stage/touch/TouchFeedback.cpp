/*
 * Funnels the touch streams of the listed detectors into one subject and answers only its first
 * value. Start does the wiring, and React then works through the physics, the sound and the
 * detaching in a single call. The physics steps are skipped when there is no body group, but the
 * sound and the detaching still happen.
 */
#include "stage/touch/TouchFeedback.h"

#include "audio/BaseSEPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TouchFeedback);

void TouchFeedback::Reflect(engine::Reflector& r) {
    r("_physicsBody", _physicsBody)("_addForce", _addForce)("_forceScale", _forceScale)("_forceMode",
                                                                                        _forceMode);
    r("_addTorque", _addTorque)("_torqueRange", _torqueRange)("_torqueMode", _torqueMode);
    r("_canPlayTouchSound", _canPlayTouchSound)("_touchSoundKey", _touchSoundKey)("_detectors", _detectors);
}

void TouchFeedback::Start() {
    for (const auto& d : _detectors)
        if (ObjectTouchDetector* detector = d.get())
            detector->touch().Subscribe([this](engine::Unit u) { _touch.OnNext(u); }).AddTo(this);
    // First() completes after one value, so with two detectors tapped in turn only the earlier tap
    // reaches React.
    _touch.AsObservable().First().Subscribe([this](engine::Unit) { React(); }).AddTo(this);
}

void TouchFeedback::React() {
    _touched = true;
    PhysicsBody* physics = _physicsBody.get();
    // Switched off before the push, so the loosened pieces do not strike the scenery around them.
    if (physics)
        for (const auto& c : physics->colliders())
            if (engine::Collider* collider = c.get()) collider->set_enabled(false);
    if (physics && _addForce) {
        const engine::Vector3 right = transform().right();
        // Multiplying by mass evens out the acceleration in Force mode: at scale 20 a body of mass
        // 2 gets a force of 40, and 40 / 2 is the same 20 that a body of mass 1 gets.
        const engine::Vector2 force = engine::Vector2{right.x, right.y} * _forceScale;
        for (const auto& b : physics->bodies())
            if (engine::Rigidbody* body = b.get()) body->AddForce(force * body->mass(), _forceMode);
    }
    if (physics && _addTorque) {
        // Drawn once, so the bodies turn the same way; it is not scaled by mass, so heavier ones
        // spin up more slowly.
        const float torque = _torqueRange.random();
        for (const auto& b : physics->bodies())
            if (engine::Rigidbody* body = b.get()) body->AddTorque(torque, _torqueMode);
    }
    if (_canPlayTouchSound)
        if (BaseSEPlayer* player = BaseSEPlayer::instance())
            player->PlayCommonSE(_touchSoundKey, transform().position());
    // Once detached, the piece no longer follows its former parent when that moves or is
    // destroyed.
    transform().SetParent(nullptr, true);
}

}  // namespace morvella
