/*
 * Polls the motor's flick state and acts on the particle effect only when that state differs from
 * the last one seen. Start hides the effect and subscribes to the slow-motion event, which stops
 * emission until the next boost restores it. Update handles the state change first and then moves
 * the effect root, so a new boost is placed at the head in the same frame.
 */
#include "chain/FlickEffect.h"

#include <cmath>

#include "chain/MVLegacyCharacterMotor.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void FlickEffect::set_controller(MVLegacyCharacterMotor* motor) {
    _controller.Reset(motor);
}

void FlickEffect::Start() {
    _sbm.Reset(MorvellaManager::instance());
    if (engine::ParticleSystem* effect = _effect.get()) effect->sceneObject()->SetActive(false);
    MVUtility::AddEventListener(MVRuntimeEvents::OnEnterSlowmotion(), this, &FlickEffect::OnEnterSlowmotion);
}

void FlickEffect::OnEnterSlowmotion() {
    if (engine::ParticleSystem* effect = _effect.get()) effect->emission().enabled = false;
}

void FlickEffect::Update() {
    if (const MVLegacyCharacterMotor* motor = _controller.get()) {
        const int state = motor->GetFlickState();
        // Acting on the change alone matters: restarting on every boosting frame would hold the
        // effect at time 0.
        if (state != _flickState) {
            _flickState = state;
            if (engine::ParticleSystem* effect = _effect.get()) {
                if (state == MVLegacyCharacterMotor::kReady) {
                    effect->sceneObject()->SetActive(false);
                } else if (state == MVLegacyCharacterMotor::kBoosting) {
                    effect->sceneObject()->SetActive(true);
                    effect->Stop();  // from time 0 again; live particles stay
                    effect->Play();
                    // Slow motion may have turned emission off during an earlier boost; without
                    // this the restarted effect would emit nothing.
                    effect->emission().enabled = true;
                }
            }
        }
    }
    // This stands outside the motor check, so the root keeps following on the last known state if
    // the motor is gone.
    if (_flickState != MVLegacyCharacterMotor::kReady) Follow();
}

void FlickEffect::Follow() {
    engine::Transform* root = _effectRootTransform.get();
    const PeltoCharacter* head = _sbm ? _sbm->Underside() : nullptr;
    if (!root || !head) return;
    root->set_position(head->transform().position() + _positionOffset);
    if (const engine::Rigidbody* body = head->rb2d()) {
        const engine::Vector2 v = body->velocity().normalized();
        // atan2 gives -180 to 180 degrees, and a head falling straight down gives -90. The default
        // range of -360 to 360 leaves every such angle unchanged.
        root->set_rotation(_rotationRange.Clamp(std::atan2(v.y, v.x) * engine::kRad2Deg));
    }
}

void FlickEffect::Reflect(engine::Reflector& r) {
    r("_controller", _controller)("_effectRootTransform", _effectRootTransform)("_effect", _effect);
    r("_positionOffset", _positionOffset)("_rotateDirectionWithCharacter", _rotateDirectionWithCharacter);
    r("_rotationRange", _rotationRange);
}

MV_REGISTER_COMPONENT(FlickEffect);

}  // namespace morvella
