#pragma once
// Engine-private: owns every scene object, keeps the components in creation order for the
// frame loop's calls, and carries out deferred, delayed and immediate destruction.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class SceneObject;
class Component;

class ObjectStore {
public:
    ~ObjectStore();

    SceneObject* Adopt(std::unique_ptr<SceneObject> object);
    void Register(Component* component);
    void QueueStart(Component* component);

    /// Wakes are held back while a scene or template is being built.
    void HoldWakes() { ++_wakeHolds; }
    void ReleaseWakes() { --_wakeHolds; }
    bool wakesHeld() const { return _wakeHolds > 0; }
    /// Changes whenever a component is added to or removed from any object.
    std::uint64_t componentsVersion() const { return _componentsVersion; }

    void Destroy(Object* object, float delaySeconds);
    void DestroyImmediate(Object* object);
    /// Frees everything in the scene with this handle, now.
    void DestroyScene(int sceneHandle);
    void DestroyAll();

    /// Phase calls; each runs over the components present when it begins.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunApplicationQuit();
    /// Delayed destructions that are due, then the deferred ones.
    void RunEndOfFrame();

    /// Live components in creation order (null slots are freed ones).
    const std::vector<Component*>& components() const { return _components; }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return _objects; }

private:
    void Free(SceneObject* object);
    void FreeComponent(Component* component);
    void Compact();
    struct Phase {
        std::uint64_t version = ~std::uint64_t{0};
        bool stale = true;
        std::vector<std::uint32_t> slots;
    };
    template <void (Component::*Call)()>
    void RunPhase(Phase& phase, std::uint8_t unusedBit, const char* name);

    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _components;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Object>> _destroyQueue;
    struct Delayed {
        double time;
        Ref<Object> target;
    };
    std::vector<Delayed> _delayed;
    int _wakeHolds = 0;
    bool _dirty = false;
    std::uint64_t _componentsVersion = 0;
    Phase _phases[3];  // fixed, per-frame and late calls
    int _inPhase = 0;
};

}  // namespace engine
