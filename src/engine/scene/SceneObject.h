#pragma once
// An object of a scene: name, tag, layer, active flag, a transform and components.
// Created through SceneObject::Create or from templates; freed at the end of the frame
// in which it is destroyed (and with its scene).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeCast.h"

namespace engine {

class SceneObject final : public Object {
public:
    /// A new active root object in `scene` (the active scene when invalid).
    static SceneObject* Create(std::string name, Scene scene = {});
    /// A new object under `parent`, keeping its local placement at zero.
    static SceneObject* Create(std::string name, Transform* parent);

    ~SceneObject() override;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene scene() const { return _scene; }

    const std::string& tag() const { return _tag; }
    void set_tag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void set_layer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Deactivating disables every component below and stops their routines.
    void SetActive(bool active);

    /// Adds a component; it wakes (and enables) at once when the object is active in the hierarchy.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    /// Adds a component made elsewhere (by the type registry).
    Component* AttachComponent(std::unique_ptr<Component> component);

    /// First component of type T (a class, base class or interface), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_freed)
                if (auto* t = TypeCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        return (out = GetComponent<T>()) != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : _components)
            if (!c->_freed)
                if (auto* t = TypeCast<T>(c.get())) found.push_back(t);
        return found;
    }
    /// Depth first, this object first; inactive objects only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.children())
            if (T* t = child->sceneObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    /// This object first, then up the parents.
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &_transform; t; t = t->parent())
            if (T* c = t->sceneObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// Engine-private: counts every change a walk of a tree's shape would see anywhere (an
    /// object made, freed or re-parented, a component added or freed, activity or a component's
    /// switch changed), so a walk can be skipped while it stands still.
    static std::uint64_t structureChanges() { return s_structureChanges; }
    static void StructureChanged() { ++s_structureChanges; }

private:
    friend class ObjectStore;
    friend class Transform;
    friend class Component;
    SceneObject(std::string name, Scene scene);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (!c->_freed)
                if (auto* t = TypeCast<T>(c.get())) found.push_back(t);
        for (Transform* child : _transform.children())
            child->sceneObject()->template CollectInChildren<T>(found, includeInactive);
    }
    void RefreshActiveInHierarchy();

    Transform _transform{*this};
    Scene _scene;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    std::vector<std::unique_ptr<Component>> _components;
    static std::uint64_t s_structureChanges;
};

namespace detail {
template <class T>
T* Pick(Object* object) {
    if (!object) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
        return TypeCast<SceneObject>(object);
    } else if constexpr (std::is_same_v<T, Transform>) {
        auto* o = TypeCast<SceneObject>(object);
        return o ? &o->transform() : nullptr;
    } else {
        if (auto* t = TypeCast<T>(object)) return t;
        if (auto* o = TypeCast<SceneObject>(object)) return o->GetComponent<T>();
        if (auto* c = TypeCast<Component>(object)) return c->sceneObject()->GetComponent<T>();
        return nullptr;
    }
}
}  // namespace detail

}  // namespace engine
