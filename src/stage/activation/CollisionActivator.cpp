/*
 * Sizes a trigger box to the camera's view at each join and activates the level content that
 * enters it. The camera size comes from the world settings' map for the current connection count,
 * not from the camera itself, which may still be easing toward it.
 */
#include "stage/activation/CollisionActivator.h"

#include "chain/MVWorldSettings.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"
#include "stage/activation/ActivatedSwitch.h"
#include "stage/activation/BaseActivatedObject.h"

namespace morvella {

MV_REGISTER_COMPONENT(CollisionActivator);

void CollisionActivator::Reflect(engine::Reflector& r) {
    r("targetCamera", _targetCamera)("targetCollider", _targetCollider)("sizeBias", _sizeBias);
}

void CollisionActivator::Awake() {
    MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                &CollisionActivator::OnConnectCharacter);
}

engine::Vector2 CollisionActivator::BoxSize(float cameraSize, float aspect, engine::Vector2 bias) {
    // The bias is added before doubling, and its x part is also scaled by the aspect. With size 6,
    // aspect 1.5 and bias (1, 1) the box is 2 * 7 * 1.5 = 21 wide and 14 high.
    return {2 * (cameraSize + bias.x) * aspect, 2 * (cameraSize + bias.y)};
}

void CollisionActivator::OnConnectCharacter(PeltoCharacter*) {
    engine::Camera* camera = _targetCamera.get();
    engine::BoxCollider* box = _targetCollider.get();
    GameMain* main = GameMain::instance();
    if (!camera || !box || !main || !main->settings()) return;
    const float c =
        main->settings()->connection2CameraSize().Map(static_cast<float>(MVRuntimeData::ConnectionCount()));
    box->set_size(BoxSize(c, camera->aspect(), _sizeBias));
    box->set_offset({0, 0});
}

void CollisionActivator::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::SceneObject* object = other->sceneObject();
    // The first match wins: on an object carrying both kinds, the switch is not activated.
    if (auto* activated = object->GetComponent<BaseActivatedObject>())
        activated->Activate();
    else if (auto* activatedSwitch = object->GetComponent<ActivatedSwitch>())
        activatedSwitch->ActivatedObject::Activate();
}

}  // namespace morvella
