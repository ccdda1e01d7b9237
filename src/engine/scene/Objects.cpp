/*
 * Offers the global destroy and find functions on top of the current engine's object store. The
 * searches walk the store's objects in list order, pass over freed slots and answer only with
 * objects active in the hierarchy.
 */
#include "engine/scene/Objects.h"

#include "engine/scene/SceneStore.h"

namespace engine {
namespace {

// The predicate runs only on active objects, and the first one it accepts ends the walk.
template <class F>
SceneObject* FirstActive(F matches) {
    for (auto& object : Engine::Current().objects().objects())
        if (object && object->activeInHierarchy() && matches(*object)) return object.get();
    return nullptr;
}

}  // namespace

void Destroy(Object* object, float delaySeconds) {
    Engine::Current().objects().Destroy(object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    Engine::Current().objects().DestroyImmediate(object);
}

SceneObject* FindObject(std::string_view nameOrPath) {
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos)
        return FirstActive([&](SceneObject& o) { return o.name() == nameOrPath; });
    // "Canvas/Panel/Title" splits at the first slash into the root name "Canvas" and the path
    // "Panel/Title", which is looked up below that root.
    std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    SceneObject* found = nullptr;
    FirstActive([&](SceneObject& o) {
        if (o.transform().parent() || o.name() != rootName) return false;
        Transform* t = o.transform().Find(rest);
        if (t && t->sceneObject()->activeInHierarchy()) found = t->sceneObject();
        // Answering false moves on to the next root, so a second "Canvas" is tried when the first
        // lacks an active match.
        return found != nullptr;
    });
    return found;
}

SceneObject* FindWithTag(std::string_view tag) {
    return FirstActive([&](SceneObject& o) { return o.CompareTag(tag); });
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    for (auto& object : Engine::Current().objects().objects())
        if (object && object->activeInHierarchy() && object->CompareTag(tag)) found.push_back(object.get());
    return found;
}

}  // namespace engine
