/*
 * Remembers one picked body between frames and pushes it towards the mouse until the button is
 * released. Update handles the press, the release and the push in that order, so a body is pushed
 * in the frame that picks it and no longer in the frame that lets it go.
 */
#include "devtools/CollisionDragger2D.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(CollisionDragger2D);

void CollisionDragger2D::Reflect(engine::Reflector& r) {
    r("_force", _force)("_layer", _layer)("_min", _min)("_max", _max);
}

engine::Vector2 CollisionDragger2D::DragImpulse(engine::Vector2 target, engine::Vector2 predicted,
                                                float force, float min, float max) {
    const engine::Vector2 d = target - predicted;
    // With force 10, `min` 0 and `max` 2, a distance of 5 gives gain 1 and an impulse of 50; a
    // distance of 20 is capped at gain 2 and gives 400.
    const float gain = min + (max - min) * std::min(d.magnitude() / 10.0f, 1.0f);
    return d * force * gain;
}

engine::Vector2 CollisionDragger2D::PredictedPoint(const engine::Rigidbody& body) {
    // Velocity and gravity are each taken over one second and added as distances. Because velocity
    // is included, a body already rushing at the target gets a weaker or reversed push, which
    // damps the drag.
    return body.worldCenterOfMass() + body.velocity() + engine::Physics::gravity();
}

void CollisionDragger2D::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Ray ray = camera->ScreenPointToRay(mouse);
        const engine::RaycastHit hit = engine::Physics::Raycast(
            {ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y}, 100, _layer);
        if (hit && hit.rigidbody) _draggedBody = hit.rigidbody;
    }
    if (engine::Input::GetMouseButtonUp(0)) _draggedBody = nullptr;
    engine::Rigidbody* body = _draggedBody.get();
    if (!body) return;
    // For a camera looking along positive z this is its distance to the plane z = 0: at z -10 the
    // depth is 10, so the target lies on that plane.
    const float depth = -camera->transform().position().z;
    const engine::Vector3 target = camera->ScreenToWorldPoint({mouse.x, mouse.y, depth});
    body->AddForce(DragImpulse({target.x, target.y}, PredictedPoint(*body), _force, _min, _max),
                   engine::ForceMode::Impulse);
}

}  // namespace morvella
