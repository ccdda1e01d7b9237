/*
 * In the late update, places a camera at the chain's head plus an offset, then eases its
 * orthographic size towards the one mapped from the connection count. Nothing changes while the
 * camera or head is missing or the tracking switch in the run-time data is off.
 */
#include "devtools/ChainHeadCamera.h"

#include <algorithm>

#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void ChainHeadCamera::Reflect(engine::Reflector& r) {
    r("_camera", _camera)("_offset", _offset)("_sizeByConnection", _sizeByConnection)("_sizeSpeed",
                                                                                      _sizeSpeed);
}

void ChainHeadCamera::LateUpdate() {
    // An unset reference falls back to a camera on this component's own object.
    engine::Camera* camera = _camera ? _camera.get() : sceneObject()->GetComponent<engine::Camera>();
    MorvellaManager* manager = MorvellaManager::instance();
    PeltoCharacter* head = manager ? manager->Underside() : nullptr;
    if (!camera || !head || !MVRuntimeData::IsTrackingCameraToPlayer()) return;
    const engine::Vector3 at = head->transform().position();
    engine::Transform& t = camera->transform();
    // Only x and y follow the head; z keeps the depth the camera already has.
    t.set_position({at.x + _offset.x, at.y + _offset.y, t.position().z});
    if (!_sizeByConnection || !manager->worldSettings()) return;
    const float target = manager->worldSettings()->connection2CameraSize().Map(
        static_cast<float>(MVRuntimeData::ConnectionCount()));
    const float step = _sizeSpeed * engine::Time::deltaTime();
    const float size = camera->orthographicSize();
    // The change is limited both ways, so the size lands on the target without overshooting. With
    // a step of 0.16, going from 10 to 12 gives 10.16, and from 10 to 10.1 gives 10.1. The clamp
    // needs a step that is not negative.
    camera->set_orthographicSize(size + std::clamp(target - size, -step, step));
}

MV_REGISTER_COMPONENT(ChainHeadCamera);

}  // namespace morvella
