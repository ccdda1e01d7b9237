/*
 * Runs two independent eases, one for the camera's orthographic size and one for this object's
 * local position. The Change and Set methods only start an ease; Update advances it and writes the
 * result.
 */
#include "stage/CameraAdjuster.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Render.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

// The camera must be found here, before Start begins the opening zoom, which reads its current
// size.
void CameraAdjuster::Awake() {
    targetCamera.Reset(sceneObject()->GetComponent<engine::Camera>());
    intrpSize = IntrpFloat(0, 0, IntrpType::EaseInOut);
    intrpPosition = IntrpVector3({}, {}, IntrpType::EaseInOut);
}

// With the default sizes 10 and 40, t = 0.5 gives 10 + 30 * 0.5 = 25.
void CameraAdjuster::ChangeZoomLevel(float t, float delay) {
    t = std::clamp(t, 0.0f, 1.0f);
    ChangeSize(minCameraSize + (maxCameraSize - minCameraSize) * t, delay);
}

// Starting from the camera's present size lets a new request take over in mid-ease without a jump.
void CameraAdjuster::ChangeSize(float size, float delay) {
    const engine::Camera* camera = targetCamera.get();
    const float from = camera ? camera->orthographicSize() : size;
    intrpSize.SetFromAndTo(from, size);
    intrpSize.SetDelay(delay);
    intrpSize.Interpolate();
}

void CameraAdjuster::SetPositionOffset(engine::Vector3 offset, float delay) {
    intrpPosition.SetFromAndTo(transform().localPosition(), offset);
    intrpPosition.SetDelay(delay);
    intrpPosition.Interpolate();
}

void CameraAdjuster::Update() {
    const float dt = engine::Time::deltaTime();
    if (intrpSize.NeedUpdate()) {
        intrpSize.Update(dt);
        if (engine::Camera* camera = targetCamera.get()) camera->set_orthographicSize(intrpSize.value());
    }
    if (intrpPosition.NeedUpdate()) {
        intrpPosition.Update(dt);
        transform().set_localPosition(intrpPosition.value());
    }
}

void CameraAdjuster::Reflect(engine::Reflector& r) {
    r("minCameraSize", minCameraSize)("maxCameraSize", maxCameraSize)("positionOffset", positionOffset);
}

MV_REGISTER_COMPONENT(CameraAdjuster);

}  // namespace morvella
