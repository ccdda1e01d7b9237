/*
 * Items are taken along two paths that meet in GetItem. A collider entering the item's trigger
 * must first satisfy IsAvailable, while ItemGetter turns a press into a world point, looks for one
 * collider there and calls GetItem directly. GetItem latches `_isGotten`, which closes both paths
 * for the time the object still exists.
 */
#include "stage/objects/FallingItem.h"

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/input/UIClickObserver.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/MainSceneUI.h"

namespace morvella {

MV_REGISTER_COMPONENT(FallingItem);
MV_REGISTER_COMPONENT(ItemGetter);

void FallingItem::Reflect(engine::Reflector& r) {
    MVFallingObject::Reflect(r);
    r("initialTorqueRange", initialTorqueRange)("animator", animator)("getItemTriggerName",
                                                                      getItemTriggerName);
}

void FallingItem::Start() {
    MVFallingObject::Start();
    if (engine::Rigidbody* body = rb2d()) body->AddTorque(initialTorqueRange.random());
}

// Every condition must hold: the run allows items, the collider's own object carries a character,
// that character is joined to the chain, and the collider is inside the main camera's area.
// Parents of the collider are not searched.
bool FallingItem::IsAvailable(engine::Collider* other) const {
    if (!MVRuntimeData::CanGetItem() || !other) return false;
    PeltoCharacter* character = other->sceneObject()->GetComponent<PeltoCharacter>();
    MorvellaManager* manager = MorvellaManager::instance();
    if (!character || !manager || !manager->IsConnected(character)) return false;
    return MVGlobalUtility::IsInsideCameraArea(engine::Camera::main(), &other->transform());
}

void FallingItem::OnTriggerEnter(engine::Collider* other) {
    if (!_isGotten && IsAvailable(other)) GetItem();
}

// The destroy is delayed by 1 s, so contacts and presses can still arrive; the flag keeps them
// from raising the event again. It is set before the event, so a listener that calls back into
// GetItem returns at once.
void FallingItem::GetItem() {
    if (_isGotten) return;
    if (engine::Animator* a = animator.get()) a->SetTrigger(getItemTriggerName);
    MVGlobalUtility::Destroy(sceneObject(), 1);
    _isGotten = true;
    MVRuntimeEvents::OnGetItem().Invoke(this);
}

void ItemGetter::Reflect(engine::Reflector& r) {
    r("_camera", _camera)("Layer", Layer)("radius", radius);
}

// Without the main UI or its click observer nothing is subscribed, and items can then be taken by
// contact only.
void ItemGetter::Start() {
    MainSceneUI* ui = MainSceneUI::instance();
    Common::UI::UIClickObserver* clicks = ui ? ui->clickObserver() : nullptr;
    if (!clicks) return;
    clicks->down().Subscribe([this](const engine::PointerEventData& p) { Press(p.position); }).AddTo(this);
}

void ItemGetter::Press(engine::Vector2 screen) {
    engine::Camera* camera = _camera.get() ? _camera.get() : engine::Camera::main();
    if (!camera) return;
    // The third component is the depth from the camera. A camera at z = -10 facing along +z passes
    // 10, which puts the point on z = 0.
    const engine::Vector3 p =
        camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
    engine::Collider* found = engine::Physics::OverlapCircle({p.x, p.y}, radius, Layer);
    if (!found) return;
    if (FallingItem* item = found->sceneObject()->GetComponent<FallingItem>()) item->GetItem();
}

}  // namespace morvella
