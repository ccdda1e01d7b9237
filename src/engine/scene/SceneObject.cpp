/*
 * Creates scene objects, places them under a scene or a parent, and carries activity changes down
 * the tree. Both Create forms give ownership to the engine's object store and return a plain
 * pointer; a root is listed with its scene, a child with its parent transform. While the store
 * holds wakes, only flags and lists change here, and refreshing the components is left to whoever
 * releases the wakes.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneStore.h"

namespace engine {

std::uint64_t SceneObject::s_structureChanges = 0;

SceneObject::SceneObject(std::string name, Scene scene) : _scene(scene) {
    _name = std::move(name);
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Scene scene) {
    Engine& engine = Engine::Current();
    if (!scene.IsValid()) scene = engine.scenes().active();
    // With no active scene either, an empty one is made so that the root has a scene to be listed
    // in.
    if (!scene.IsValid()) scene = SceneManager::LoadScene("", LoadSceneMode::Additive);
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
    SceneObject* raw = engine.objects().Adopt(std::move(object));
    engine.scenes().AddRoot(raw);
    StructureChanged();
    return raw;
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    if (!parent) return Create(std::move(name), Scene());
    Engine& engine = Engine::Current();
    auto object =
        std::unique_ptr<SceneObject>(new SceneObject(std::move(name), parent->sceneObject()->scene()));
    SceneObject* raw = engine.objects().Adopt(std::move(object));
    raw->_transform._parent = parent;
    parent->_children.push_back(&raw->_transform);
    // Set directly, since a new object has no components or children to pass the change on to.
    raw->_activeInHierarchy = parent->sceneObject()->activeInHierarchy();
    StructureChanged();
    return raw;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_sceneObject = this;
    _components.push_back(std::move(component));
    StructureChanged();
    ObjectStore& store = Engine::Current().objects();
    store.Register(raw);
    if (!store.wakesHeld()) raw->RefreshState();
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    Transform* parent = _transform.parent();
    bool now = _activeSelf && (!parent || parent->sceneObject()->activeInHierarchy());
    // An unchanged result ends the walk: a child switched off by its own flag stays inactive
    // whatever its ancestors do, and so does all below it.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    StructureChanged();
    if (Engine::Current().objects().wakesHeld()) {
        for (Transform* child : _transform.children()) child->sceneObject()->RefreshActiveInHierarchy();
        return;
    }
    // Copy as handles: a call may add components or children, or destroy a sibling at once.
    std::vector<Ref<Component>> components;
    components.reserve(_components.size());
    for (auto& c : _components) components.emplace_back(c.get());
    Ref<SceneObject> self(this);
    for (const Ref<Component>& ref : components) {
        // Refreshing a component may destroy this object, so the handle is checked before each
        // step.
        if (!self) return;
        Component* c = ref.get();
        if (!c) continue;
        if (!now) Engine::Current().routines().StopAll(c);
        c->RefreshState();
    }
    std::vector<Transform*> children = _transform.children();
    for (Transform* child : children) child->sceneObject()->RefreshActiveInHierarchy();
}

}  // namespace engine
