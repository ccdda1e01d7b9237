/*
 * Ties a stage object's life to the registries around it: it joins them in Start, leaves the world
 * in OnDestroy, and reports through the runtime events when it becomes visible. Body and collider
 * references missing from the data are filled in after reading.
 */
#include "chain/MVWorldObject.h"

#include "chain/MVWorld.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/instances/BaseInstanceDestroyer.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/render/Render.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVWorldObject::DestroySelf() {
    MVGlobalUtility::Destroy(sceneObject());
}

void MVWorldObject::OnBecameVisible() {
    if (!_canInvokeVisibleEvent) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Equal heights count as up: with the camera at y 2, an object at 1.9 is reported down and one
    // at 2 up.
    if (transform().position().y < camera->transform().position().y)
        MVRuntimeEvents::OnVisibleObjectDown().Invoke(this);
    else
        MVRuntimeEvents::OnVisibleObjectUp().Invoke(this);
}

void MVWorldObject::Reflect(engine::Reflector& r) {
    r("rb2d", _rb2d)("colliders", _colliders);
    r("objectID", _objectID)("canInvokeVisibleEvent", _canInvokeVisibleEvent);
}

void MVWorldObject::Start() {
    // Both registries are optional; where one has no instance, the object simply runs without
    // joining it.
    if (MVWorld* world = MVWorld::Instance()) world->AddObject(this);
    if (BaseInstanceDestroyer* registry = BaseInstanceDestroyer::Instance()) registry->Regist(sceneObject());
}

void MVWorldObject::OnDestroy() {
    if (MVWorld* world = MVWorld::Instance()) world->RemoveObject(this);
}

void MVWorldObject::OnAfterDeserialize() {
    // What the editor filled in on the original: the body on this object and every collider below.
    if (!_rb2d) _rb2d.Reset(sceneObject()->GetComponent<engine::Rigidbody>());
    // Only an empty list is filled, so a single collider set in the data is enough to suppress the
    // search.
    if (_colliders.empty())
        for (engine::Collider* collider : sceneObject()->GetComponentsInChildren<engine::Collider>(true))
            _colliders.emplace_back(collider);
}

MV_REGISTER_COMPONENT(MVWorldObject);

}  // namespace morvella
