/*
 * Eases a camera toward a focus point through one shared routine, Step. Each engine callback
 * checks the update type first, so a given setting is served by one phase only, while
 * UpdatePosition steps at once whatever the type. Step blends toward the aim, limits the distance
 * left, and moves either a body or the camera.
 */
#include "stage/scenery/StageCameraController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Levels {

void StageCameraController::Reflect(engine::Reflector& r) {
    r("_camera", _camera)("_focusTransform", _focusTransform)("_focusOffset", _focusOffset);
    r("_updateType", _updateType)("_intrpStrength", _intrpStrength)("_distanceLimit", _distanceLimit);
    r("_useKinematic", _useKinematic)("_kinematicBody", _kinematicBody);
    r("_targetPosition", _targetPosition)("_curPosition", _curPosition);
}

void StageCameraController::Update() {
    if (_updateType == UpdateType::Normal) Step(engine::Time::deltaTime());
}

void StageCameraController::LateUpdate() {
    if (_updateType == UpdateType::Late) Step(engine::Time::deltaTime());
}

void StageCameraController::FixedUpdate() {
    if (_updateType == UpdateType::Fixed) Step(engine::Time::fixedDeltaTime());
}

void StageCameraController::UpdatePosition() {
    Step(engine::Time::inFixedTimeStep() ? engine::Time::fixedDeltaTime() : engine::Time::deltaTime());
}

void StageCameraController::Step(float dt) {
    engine::Camera* camera = _camera.get();
    if (!camera) return;
    // Both positions refresh only while there is a focus; without one, Step works from the stored
    // pair.
    if (const engine::Transform* focus = _focusTransform.get()) {
        _curPosition = camera->transform().position();
        const engine::Vector3 f = focus->position();
        _targetPosition = {f.x + _focusOffset.x, f.y + _focusOffset.y, f.z};
    }
    // Strength 4 at dt 0.02 covers 8% of the gap. The floor keeps the blend above zero even when
    // strength or dt is 0.
    const float s = std::max(_intrpStrength * dt, 0.001f);
    engine::Vector3 p = engine::Vector3::Lerp(_curPosition, _targetPosition, s);
    engine::Vector3 o = p - _targetPosition;
    // The added 0.001 prevents a division by zero when the camera sits on the aim. With limit 6,
    // an offset 10 long is scaled by about 0.6, while a shorter one than the limit keeps its
    // length. A limit of 0 puts the result right on the aim.
    const float m = o.magnitude() + 0.001f;
    o = o * (std::min(m, _distanceLimit) / m);
    p = _targetPosition + o;
    engine::Rigidbody* body = _kinematicBody.get();
    // The body receives only x and y, so depth changes just on the direct path, which also serves
    // when no body is set.
    if (_useKinematic && body)
        body->MovePosition({p.x, p.y});
    else
        camera->transform().set_position(p);
}

void StageCameraSettings::Reflect(engine::Reflector& r) {
    r("_initialViewSize", _initialViewSize)("_initialFocusOffset", _initialFocusOffset);
    r("_beganFallingViewSize", _beganFallingViewSize)("_beganFallingFocusOffset", _beganFallingFocusOffset);
}

MV_REGISTER_COMPONENT(StageCameraController);
MV_REGISTER_ASSET(StageCameraSettings);

}  // namespace morvella::Levels
