/*
 * Writes rotation and emission rate to a particle system on each update and can fit its emitter to
 * an orthographic camera's width. Boost notices only change the density, which the next update
 * passes on to the emission.
 */
#include "stage/camera/SpeedLineEffect.h"

#include "chain/MVLegacyCharacterMotor.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void SpeedLineEffect::Reflect(engine::Reflector& r) {
    r("_particle", _particle)("_angle", _angle)("_density", _density);
    r("_adjustTargetCamera", _adjustTargetCamera)("_targetCamera", _targetCamera);
}

MV_REGISTER_COMPONENT(SpeedLineEffect);

void SpeedLineEffect::OnAfterDeserialize() {
    HearBoost();
}

void SpeedLineEffect::Awake() {
    HearBoost();
}

void SpeedLineEffect::HearBoost() {
    // Both `OnAfterDeserialize` and `Awake` come here; the flag keeps the effect to a single
    // subscription.
    if (_hearingBoost) return;
    _hearingBoost = true;
    engine::Ref<SpeedLineEffect> self(this);
    MVLegacyCharacterMotor::BoostStream()
        .Subscribe([self](const MVLegacyCharacterMotor::BoostNotice& notice) {
            // The stream is shared, so a notice counts only if its `lines` is this effect's own
            // scene object.
            SpeedLineEffect* effect = self.get();
            if (effect && notice.lines == effect->sceneObject())
                effect->set_density(notice.boosting ? kBoostDensity : 0);
        })
        .AddTo(this);
}

void SpeedLineEffect::Update() {
    engine::ParticleSystem* particle = _particle.get();
    if (!particle) return;
    // Degrees to radians: 90 becomes about 1.5708. Equal bounds give each particle the same
    // rotation.
    const float radians = _angle * 0.017453292f;
    particle->main().startRotation = {radians, radians};
    particle->emission().rateOverTime = _density;
    engine::Camera* camera = _targetCamera.get();
    if (!_adjustTargetCamera || !camera || !camera->orthographic()) return;
    // A camera at z = -10 looking along +z gives depth 10, which puts the emitter on the z = 0
    // plane.
    const float depth = -camera->transform().position().z;
    transform().set_position(camera->ViewportToWorldPoint({0.5f, 0, depth}));
    // Spans the full view width: size 5 with aspect 1.5 gives 15.
    particle->shape().scale = {2 * camera->orthographicSize() * camera->aspect(), 0};
}

}  // namespace morvella
