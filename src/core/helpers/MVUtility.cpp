/*
 * Forwards the on-screen test to MVGlobalUtility and builds the hinge between two bodies.
 */
#include "core/helpers/MVUtility.h"

#include "core/helpers/MVGlobalUtility.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace morvella {
namespace {

const engine::Logger log{"core"};

}  // namespace

bool MVUtility::IsInsideCameraArea(const engine::Camera* camera, const engine::Transform* t) {
    return MVGlobalUtility::IsInsideCameraArea(camera, t);
}

engine::HingeJoint* MVUtility::ConnectRigidbody2D(engine::Rigidbody* from, engine::Vector2 axisInFromLocal,
                                                  engine::Rigidbody* to) {
    if (!from) {
        log.Warning("ConnectRigidbody2D without a body to join from");
        return nullptr;
    }
    auto* joint = from->sceneObject()->AddComponent<engine::HingeJoint>();
    // Configured while switched off so the Box2D joint is made once, from the final fields.
    joint->set_enabled(false);
    joint->set_connectedBody(to);
    // Turned off before the connected anchor is set, so that the engine does not work out that
    // anchor itself.
    joint->set_autoConfigureConnectedAnchor(false);
    joint->set_anchor(axisInFromLocal);
    // With (0, 1), the point one unit up in `from`'s space is held to the point one unit up in
    // `to`'s.
    joint->set_connectedAnchor(joint->anchor());
    joint->set_enabled(true);
    return joint;
}

}  // namespace morvella
