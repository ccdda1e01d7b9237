/*
 * Show and Hide only switch the emission, and Update does the rest: it scales the object while
 * particles are emitted and deactivates it once emission is off and none are left.
 */
#include "core/input/TouchEffect.h"

#include "core/save/SaveDataStream.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Levels::TouchEffects {

MV_REGISTER_COMPONENT(TouchEffect);

void TouchEffect::SetUp() {
    if (!_targetCamera) _targetCamera.Reset(engine::Camera::main());
    if (!_ps) _ps.Reset(sceneObject()->GetComponent<engine::ParticleSystem>());
}

void TouchEffect::Show() {
    // Also called here so that Show works before Start has run; references already set are kept.
    SetUp();
    // With the option off, nothing is activated, but an effect already running is not stopped
    // either.
    if (!SaveDataStream::TryGetOrLoadPlayerSaveData()->enableTouchEffect()) return;
    sceneObject()->SetActive(true);
    if (!_ps) return;
    _ps->emission().enabled = true;
    if (!_ps->isPlaying()) _ps->Play();
}

void TouchEffect::Hide() {
    SetUp();
    if (_ps) _ps->emission().enabled = false;
}

void TouchEffect::Update() {
    if (!emitting()) {
        if (!_ps || _ps->particleCount() == 0) sceneObject()->SetActive(false);
        return;
    }
    if (_enableScalingWithCameraSize && _targetCamera) {
        const float scale = _scalingCurve.Map(_targetCamera->orthographicSize());
        transform().set_localScale({scale, scale, scale});
    }
}

}  // namespace morvella::Levels::TouchEffects
