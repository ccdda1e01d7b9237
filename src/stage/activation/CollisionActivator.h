#pragma once
// The activation box: a trigger box centred on its own object that rides with the stage
// camera. Whatever level content enters it is activated (replacement groups, markers, tutorial
// triggers, switches), whether or not the stage allows activation yet; it never deactivates.
// At each join it takes the size of the camera's view for the chain's new length, plus
// `sizeBias` on each side; until the first join it keeps the size set in the scene. A resize
// is not a leave: content that stays inside is not activated again.
//
//   {"type": "CollisionActivator", "targetCamera": "CameraRig/Arm/Main Camera",
//    "targetCollider": "CameraRig/Arm/Main Camera/Activation", "sizeBias": [1, 1]}

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class PeltoCharacter;

class CollisionActivator : public engine::Component, public engine::ContactListener {
public:
    /// The join handler: resizes the box for the current connection count.
    void OnConnectCharacter(PeltoCharacter* character);
    /// (2 (c + bias.x) aspect, 2 (c + bias.y)) for a camera size c.
    static engine::Vector2 BoxSize(float cameraSize, float aspect, engine::Vector2 bias);

    engine::Camera* targetCamera() const { return _targetCamera.get(); }
    engine::BoxCollider* targetCollider() const { return _targetCollider.get(); }
    engine::Vector2 sizeBias() const { return _sizeBias; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Ref<engine::Camera> _targetCamera;
    engine::Ref<engine::BoxCollider> _targetCollider;
    engine::Vector2 _sizeBias{1, 1};
};

}  // namespace morvella
