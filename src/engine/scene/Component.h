#pragma once
// The base of every behaviour attached to a scene object. The frame loop calls, in order:
// Awake (once, when the object is first active in the hierarchy), OnEnable, Start (once,
// before the first FixedUpdate or Update), then FixedUpdate per physics step, Update and
// LateUpdate per frame, OnDisable, OnDestroy, and OnApplicationQuit at shutdown.
// Every call does nothing by default. A call that throws is logged once and the loop goes on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class SceneObject;
class Transform;
class Reflector;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject* sceneObject() const { return _sceneObject; }
    Transform& transform() const;
    const std::string& tag() const;

    /// The component's own switch, apart from its object's active flag.
    bool enabled() const { return _enabled; }
    void set_enabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return _enabledState; }

    /// The type's registered name ("" when it is not registered).
    std::string TypeName() const;

    /// Lists the fields that scene files, templates, cloning and the debug menu see.
    virtual void Reflect(Reflector& r) {}

    /// Runs `routine` now up to its first wait; it stops when this component is destroyed
    /// or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    /// Keeps `unsubscribe` until this component is destroyed, then calls it.
    void AddCleanup(std::function<void()> unsubscribe);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A kind that does not override a per-step call is not called for it again (the base
    // bodies mark it); an override never calls these.
    virtual void FixedUpdate() { _unusedCalls |= kFixedUpdateBit; }
    virtual void Update() { _unusedCalls |= kUpdateBit; }
    virtual void LateUpdate() { _unusedCalls |= kLateUpdateBit; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    /// After a scene or template has been read: references resolved, nothing woken yet.
    virtual void OnAfterDeserialize() {}

private:
    friend class SceneObject;
    friend class ObjectStore;
    friend class Engine;
    friend class SceneReader;

    /// Brings the wake / enable state in line with the object's activity and `_enabled`.
    void RefreshState();
    void Invoke(void (Component::*call)(), const char* what);

    SceneObject* _sceneObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledState = false;
    static constexpr std::uint8_t kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4;
    std::uint8_t _unusedCalls = 0;
    bool _freed = false;
    bool _failedOnce = false;
    std::vector<std::function<void()>> _cleanups;
};

}  // namespace engine
