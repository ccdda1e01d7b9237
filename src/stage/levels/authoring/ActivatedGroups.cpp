/*
 * Keeps a list of objects to activate and fits a trigger box to the group's hierarchy. The list
 * and the box have different sources: Activate walks the stored list, while the fit walks the
 * active transforms below the group, so a listed object that is not under the group does not widen
 * the box.
 */
#include "stage/levels/authoring/ActivatedGroups.h"

#include "core/helpers/MVGlobalUtility.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

void CollectActive(engine::Transform& t, std::vector<engine::SceneObject*>& objects) {
    for (engine::Transform* child : t.children()) {
        // An inactive object's descendants are inactive in the hierarchy too, so skipping the
        // whole branch loses no active one.
        if (!child->sceneObject()->activeInHierarchy()) continue;
        objects.push_back(child->sceneObject());
        CollectActive(*child, objects);
    }
}

engine::Rect Span(const std::vector<engine::SceneObject*>& objects) {
    return MVGlobalUtility::Calculate2DInclusionRect<engine::SceneObject>(objects);
}

}  // namespace

void TempActivatedGroup1::Reflect(engine::Reflector& r) {
    r("belongedObjects", _belongedObjects)("detectionCollider", _detectionCollider);
}

void TempActivatedGroup1::InitDetectionCollider() {
    if (!_detectionCollider) _detectionCollider.Reset(sceneObject()->AddComponent<engine::BoxCollider>());
    _detectionCollider->set_isTrigger(true);
}

void TempActivatedGroup1::SetBelongObjects(std::span<BaseActivatedObject* const> objects) {
    if (objects.empty()) return;
    InitDetectionCollider();
    _belongedObjects.assign(objects.begin(), objects.end());
    SetCollisionAreaByBelondedObjects();
}

void TempActivatedGroup1::SetBelongObjects(std::span<BaseActivatedObject* const> objects, bool toChild) {
    if (objects.empty()) return;
    InitDetectionCollider();
    // The group moves before it takes the objects in; moving it afterwards would drag them along
    // with it. The fit comes last because it reads the new children.
    TranslateBelongsObjectsCenter(objects);
    if (toChild)
        for (BaseActivatedObject* object : objects)
            if (object) object->transform().SetParent(&transform(), true);
    _belongedObjects.assign(objects.begin(), objects.end());
    SetCollisionAreaByBelondedObjects();
}

void TempActivatedGroup1::TranslateBelongsObjectsCenter(std::span<BaseActivatedObject* const> objects) {
    std::vector<engine::SceneObject*> placed;
    for (BaseActivatedObject* object : objects)
        if (object) placed.push_back(object->sceneObject());
    const engine::Vector2 centre = Span(placed).center();
    transform().set_position({centre.x, centre.y, 0});
}

void TempActivatedGroup1::SetCollisionAreaByBelondedObjects() {
    if (!_detectionCollider) return;
    // The group itself is in the list, so the box covers its own position even with no children.
    // For an unturned, unscaled group at (10, 0) with one child at (14, 2), the rectangle's centre
    // is (12, 1), giving offset (2, 1) and size (4, 2).
    std::vector<engine::SceneObject*> objects{sceneObject()};
    CollectActive(transform(), objects);
    const engine::Rect r = Span(objects);
    const engine::Vector3 centre = transform().InverseTransformPoint({r.center().x, r.center().y, 0});
    _detectionCollider->set_offset({centre.x, centre.y});
    _detectionCollider->set_size(r.size());
}

engine::Vector2 TempActivatedGroup1::GetAllocationSpaceSize() {
    // Asking for the size may add the box as a side effect; it does not refit it, so the size is
    // that of the last fit.
    InitDetectionCollider();
    return _detectionCollider->size();
}

void TempActivatedGroup1::Activate() {
    for (const auto& object : _belongedObjects)
        if (BaseActivatedObject* o = object.get()) o->Activate();
}

MV_REGISTER_COMPONENT(TempActivatedGroup1);

}  // namespace morvella
