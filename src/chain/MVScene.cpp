/*
 * Switches an area's objects on and off together, passing over registered entries that have been
 * destroyed. The list itself comes from reflected data.
 */
#include "chain/MVScene.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVScene::ActivateAll() {
    sceneObject()->SetActive(true);
    for (const auto& object : _registedObjects)
        if (object) object->sceneObject()->SetActive(true);
}

void MVScene::DisactivateAll() {
    for (const auto& object : _registedObjects)
        if (object) object->sceneObject()->SetActive(false);
    sceneObject()->SetActive(false);
}

// Unlike the two switches, this hands destroyed entries on as null, so indices keep matching the
// list and `action` must check its pointer.
void MVScene::IterateRegistedObjects(const std::function<void(int, MVObject*)>& action) const {
    if (!action) return;
    for (std::size_t i = 0; i < _registedObjects.size(); ++i)
        action(static_cast<int>(i), _registedObjects[i].get());
}

void MVScene::Reflect(engine::Reflector& r) {
    r("registedObjects", _registedObjects);
}

MV_REGISTER_COMPONENT(MVScene);

}  // namespace morvella
