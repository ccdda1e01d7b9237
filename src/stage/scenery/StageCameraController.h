#pragma once
// The older follower camera: in its chosen phase it aims at the focus plus an offset and
// eases the camera toward that aim, never farther from it than the distance limit; through a
// kinematic body when it has one. The stage holds one without a camera and never drives it.
//
//   {"type": "StageCameraController", "_camera": "MainCamera", "_focusTransform": "Head",
//    "_intrpStrength": 4, "_distanceLimit": 6, "_updateType": 1}

#include <memory>

#include "core/settings/MVSettingsAsset.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace morvella::Levels {

class StageCameraController : public engine::Component {
public:
    enum class UpdateType : int { Normal = 0, Late = 1, Fixed = 2 };

    /// One aim-and-move step with the current frame time (the physics step inside one).
    void UpdatePosition();

    engine::Camera* camera() const { return _camera.get(); }
    engine::Transform* focusTrans() const { return _focusTransform.get(); }
    void set_focusTrans(engine::Transform* focus) { _focusTransform.Reset(focus); }
    engine::Vector2 focusOffset() const { return _focusOffset; }
    void set_focusOffset(engine::Vector2 offset) { _focusOffset = offset; }
    UpdateType updateType() const { return _updateType; }
    float intrpStrength() const { return _intrpStrength; }
    void set_intrpStrength(float strength) { _intrpStrength = strength; }
    float distanceLimit() const { return _distanceLimit; }
    void set_distanceLimit(float limit) { _distanceLimit = limit; }
    engine::Vector3 targetPosition() const { return _targetPosition; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void Step(float dt);

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> _focusTransform;
    engine::Vector2 _focusOffset;
    UpdateType _updateType = UpdateType::Normal;
    float _intrpStrength = 0;
    float _distanceLimit = 0;
    bool _useKinematic = true;
    engine::Ref<engine::Rigidbody> _kinematicBody;
    engine::Vector3 _targetPosition;
    engine::Vector3 _curPosition;
};

/// View sizes and focus offsets for the follower; nothing reads them.
class StageCameraSettings : public MVSettingsAsset {
public:
    float initialViewSize() const { return _initialViewSize; }
    engine::Vector2 initialFocusOffset() const { return _initialFocusOffset; }
    float beganFallingViewSize() const { return _beganFallingViewSize; }
    engine::Vector2 beganFallingFocusOffset() const { return _beganFallingFocusOffset; }

    void Reflect(engine::Reflector& r) override;

private:
    float _initialViewSize = 5;
    engine::Vector2 _initialFocusOffset{0, -2};
    float _beganFallingViewSize = 10;
    engine::Vector2 _beganFallingFocusOffset{0, -5};
};

}  // namespace morvella::Levels
