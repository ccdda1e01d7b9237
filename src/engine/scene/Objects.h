#pragma once
// Finding and destroying objects in the loaded scenes.

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"

namespace engine {

/// Marks an object or component; it goes at the end of the frame (or after `delaySeconds`
/// of game time). Destroying an object destroys its children. Until then it is still found.
void Destroy(Object* object, float delaySeconds = 0);
/// Frees at once; prefer Destroy inside the frame loop.
void DestroyImmediate(Object* object);

/// The first component of type T on an active object of the loaded scenes, in creation order.
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false) {
    for (Component* c : Engine::Current().objects().components()) {
        if (!c || (!includeInactive && !c->sceneObject()->activeInHierarchy())) continue;
        if (auto* t = TypeCast<T>(c)) return t;
    }
    return nullptr;
}
/// Every component of type T, active or not by `includeInactive`.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (Component* c : Engine::Current().objects().components()) {
        if (!c || (!includeInactive && !c->sceneObject()->activeInHierarchy())) continue;
        if (auto* t = TypeCast<T>(c)) found.push_back(t);
    }
    return found;
}
/// The first active object with this name or path ("Root/Child") in the loaded scenes.
SceneObject* FindObject(std::string_view nameOrPath);
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

}  // namespace engine
