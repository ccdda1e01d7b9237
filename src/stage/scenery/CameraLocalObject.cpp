/*
 * Finds a corner of an orthographic camera view and places an object there plus an offset. Start
 * settles which camera to follow, and FixedUpdate then recomputes the position from scratch, so a
 * change in the view shows at the next physics step.
 */
#include "stage/scenery/CameraLocalObject.h"

#include <cmath>

#include "core/containers/RectExtentions.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Levels {
namespace {

const engine::Logger log{"stage"};

engine::Vector2 Anchor(const engine::Rect& r, SpriteAlignment alignment) {
    switch (alignment) {
        case SpriteAlignment::TopLeft:
            return RectExtentions::E_TopLeft(r);
        case SpriteAlignment::TopRight:
            return RectExtentions::E_TopRight(r);
        case SpriteAlignment::BottomLeft:
            return RectExtentions::E_BottomLeft(r);
        case SpriteAlignment::BottomRight:
            return RectExtentions::E_BottomRight(r);
        default:
            return {};
    }
}

}  // namespace

void CameraLocalObject::Reflect(engine::Reflector& r) {
    r("ParentCamera", ParentCamera)("alignment", alignment)("localPosition", localPosition);
}

void CameraLocalObject::Start() {
    // A camera that is already set wins. If there is no main camera either, the reference stays
    // empty and FixedUpdate returns early until ParentCamera is set.
    if (ParentCamera) return;
    ParentCamera.Reset(engine::Camera::main());
    engine::Camera* camera = ParentCamera.get();
    log.Info("CameraLocalObject '{}' takes the main camera '{}'", sceneObject()->name(),
             camera ? camera->sceneObject()->name() : std::string("(none)"));
}

void CameraLocalObject::FixedUpdate() {
    const engine::Camera* camera = ParentCamera.get();
    if (!camera) return;
    const engine::Vector2 anchor = Anchor(MVGlobalExtensions::E_GetOrthographicRect(camera), alignment);
    const float radians = transform().rotation() * engine::kDeg2Rad;
    const float c = std::cos(radians), s = std::sin(radians);
    // A counterclockwise 2D rotation that leaves z alone. At 90 degrees c is 0 and s is 1, so an
    // offset of (1.5, -1.5) becomes (1.5, 1.5).
    const engine::Vector3 turned{localPosition.x * c - localPosition.y * s,
                                 localPosition.x * s + localPosition.y * c, localPosition.z};
    // The anchor contributes z = 0, so the object's depth is exactly localPosition.z, whatever the
    // camera's depth.
    transform().set_position(engine::Vector3{anchor.x, anchor.y, 0} + turned);
}

MV_REGISTER_COMPONENT(CameraLocalObject);

}  // namespace morvella::Levels
