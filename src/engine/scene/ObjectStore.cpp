/*
 * Owns the scene objects, runs the per-frame calls of their components and frees both. Destroy
 * only marks and queues; RunEndOfFrame later does the freeing. Freed entries become null in the
 * object and component lists, and Compact erases them once no phase is running. The update phases
 * skip components that have not started, so RunStarts has to come first for a new component to be
 * updated in the same frame.
 */
#include "engine/scene/ObjectStore.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneStore.h"

namespace engine {
namespace {

// Parents come before their children, and the starting object is first.
void CollectDepthFirst(SceneObject* object, std::vector<SceneObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform().children()) CollectDepthFirst(child->sceneObject(), out);
}

}  // namespace

ObjectStore::~ObjectStore() {
    DestroyAll();
}

SceneObject* ObjectStore::Adopt(std::unique_ptr<SceneObject> object) {
    SceneObject* raw = object.get();
    _objects.push_back(std::move(object));
    return raw;
}

void ObjectStore::Register(Component* component) {
    _components.push_back(component);
    ++_componentsVersion;
}

void ObjectStore::QueueStart(Component* component) {
    _pendingStart.emplace_back(component);
}

void ObjectStore::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    // A delayed request leaves the object unmarked until it falls due, so an immediate Destroy can
    // still overtake it.
    if (delaySeconds > 0) {
        _delayed.push_back({Engine::Current().clock().time + delaySeconds, Ref<Object>(object)});
        return;
    }
    if (object->_destroyRequested) return;
    object->_destroyRequested = true;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        std::vector<SceneObject*> tree;
        CollectDepthFirst(sceneObject, tree);
        // The whole tree is marked but only its top is queued. A later Destroy on a child then
        // returns early, as the child is freed along with the top.
        for (SceneObject* o : tree) o->_destroyRequested = true;
    }
    _destroyQueue.emplace_back(object);
}

void ObjectStore::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        Free(sceneObject);
    else if (auto* component = dynamic_cast<Component*>(object))
        FreeComponent(component);
}

// Works in passes over the whole tree: OnDisable everywhere, then OnDestroy, then unlinking, then
// cleanups and deletion. Handlers can therefore still reach the other objects of the tree.
void ObjectStore::Free(SceneObject* object) {
    std::vector<SceneObject*> tree;
    CollectDepthFirst(object, tree);
    // Disable, then destroy, every component below, before anything is freed.
    for (SceneObject* o : tree) {
        o->_destroyRequested = true;
        for (auto& c : o->_components)
            if (c->_enabledState) {
                c->_enabledState = false;
                c->Invoke(&Component::OnDisable, "OnDisable");
            }
    }
    // The index is checked against the current size each time, so a component added by OnDestroy
    // does not upset the loop.
    for (SceneObject* o : tree)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            Engine::Current().routines().StopAll(c);
            if (c->_awoken) c->Invoke(&Component::OnDestroy, "OnDestroy");
            // From here on RefreshState returns at once, so nothing can wake or enable the
            // component again.
            c->_freed = true;
        }
    Transform& t = object->transform();
    if (t._parent) {
        std::erase(t._parent->_children, &t);
        t._parent = nullptr;
        t.Changed();
    } else {
        Engine::Current().scenes().RemoveRoot(object);
    }
    for (SceneObject* o : tree) {
        for (auto& c : o->_components) {
            for (auto& cleanup : c->_cleanups) cleanup();
            c->_cleanups.clear();
            auto slot = std::find(_components.begin(), _components.end(), c.get());
            // The slot is nulled, not erased, because a running phase holds indices into this
            // list.
            if (slot != _components.end()) *slot = nullptr;
        }
        auto owner = std::find_if(_objects.begin(), _objects.end(), [o](auto& p) { return p.get() == o; });
        if (owner != _objects.end()) owner->reset();
    }
    ++_componentsVersion;
    _dirty = true;
    SceneObject::StructureChanged();
}

void ObjectStore::FreeComponent(Component* component) {
    SceneObject* owner = component->sceneObject();
    if (component->_enabledState) {
        component->_enabledState = false;
        component->Invoke(&Component::OnDisable, "OnDisable");
    }
    Engine::Current().routines().StopAll(component);
    if (component->_awoken) component->Invoke(&Component::OnDestroy, "OnDestroy");
    for (auto& cleanup : component->_cleanups) cleanup();
    component->_cleanups.clear();
    auto slot = std::find(_components.begin(), _components.end(), component);
    if (slot != _components.end()) *slot = nullptr;
    // Erasing the owner's entry deletes the component, so its handlers, cleanups and slot lookup
    // all come before this.
    std::erase_if(owner->_components, [component](auto& c) { return c.get() == component; });
    ++_componentsVersion;
    _dirty = true;
    SceneObject::StructureChanged();
}

void ObjectStore::DestroyScene(int sceneHandle) {
    SceneStore::Record* record = Engine::Current().scenes().Find(sceneHandle);
    if (!record) return;
    // Works on a copy because Free calls RemoveRoot for each of these roots during the loop.
    auto roots = record->roots;
    for (SceneObject* root : roots) Free(root);
    Compact();
}

void ObjectStore::DestroyAll() {
    std::vector<SceneObject*> roots;
    // Only parentless objects are gathered, since Free takes their descendants with them.
    for (auto& object : _objects)
        if (object && !object->_transform.parent()) roots.push_back(object.get());
    for (SceneObject* root : roots) Free(root);
    Compact();
}

void ObjectStore::RunStarts() {
    // Starts can add components that need starting too; the list may grow while it runs.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].get();
        // A component queued twice is started once. One that is disabled by now is dropped, and
        // RefreshState queues it again when it is next enabled.
        if (!c || c->_started || !c->_enabledState) continue;
        c->_started = true;
        c->Invoke(&Component::Start, "Start");
    }
    _pendingStart.clear();
}

// A component without an override is still called once: the base body sets its bit in
// _unusedCalls, the phase turns stale, and the next run's rebuild leaves its slot out.
template <void (Component::*Call)()>
void ObjectStore::RunPhase(Phase& phase, std::uint8_t unusedBit, const char* name) {
    // The slots of components that may have the call, in creation order: made again when the
    // components change, or when some turned out not to have it. Slots stay put during a phase
    // (compaction waits), and those registered during it wait for the next, as before.
    if (phase.version != _componentsVersion || phase.stale) {
        phase.slots.clear();
        // Started and enabled are not tested here because they can change without a new version;
        // the loop below tests them before each call.
        for (size_t i = 0; i < _components.size(); ++i)
            if (_components[i] && !(_components[i]->_unusedCalls & unusedBit))
                phase.slots.push_back(static_cast<std::uint32_t>(i));
        phase.version = _componentsVersion;
        phase.stale = false;
    }
    // While this count is above zero Compact does nothing, so slot numbers stay valid even if a
    // handler destroys a scene.
    ++_inPhase;
    for (std::uint32_t slot : phase.slots) {
        Component* c = _components[slot];
        if (!c || !c->_started || !c->_enabledState) continue;
        if (c->_unusedCalls & unusedBit) {
            phase.stale = true;
            continue;
        }
        c->Invoke(Call, name);
        // The call may have freed the component, which nulls its slot, so the slot is compared
        // before the bits are read.
        if (c == _components[slot] && (c->_unusedCalls & unusedBit)) phase.stale = true;
    }
    --_inPhase;
}

void ObjectStore::RunFixedUpdate() {
    RunPhase<&Component::FixedUpdate>(_phases[0], Component::kFixedUpdateBit, "FixedUpdate");
}
void ObjectStore::RunUpdate() {
    RunPhase<&Component::Update>(_phases[1], Component::kUpdateBit, "Update");
}
void ObjectStore::RunLateUpdate() {
    RunPhase<&Component::LateUpdate>(_phases[2], Component::kLateUpdateBit, "LateUpdate");
}

void ObjectStore::RunApplicationQuit() {
    // The count is taken once, so components registered by a quit handler are not visited.
    size_t count = _components.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = _components[i]; c && c->_awoken)
            c->Invoke(&Component::OnApplicationQuit, "OnApplicationQuit");
}

void ObjectStore::RunEndOfFrame() {
    if (!_delayed.empty()) {
        double now = Engine::Current().clock().time;
        std::vector<Delayed> due;
        // Entries whose target is gone are dropped, future ones stay, and due ones are moved out.
        // A two-second delay asked for at time 10 is carried out at the first end of frame where
        // the clock reads 12, give or take the rounding margin.
        std::erase_if(_delayed, [&](const Delayed& d) {
            if (!d.target) return true;
            if (d.time > now + 1e-9) return false;
            due.push_back(d);
            return true;
        });
        for (Delayed& d : due)
            if (Object* o = d.target.get()) Destroy(o, 0);
    }
    // Destroy calls made by OnDestroy handlers are carried out in this same pass.
    while (!_destroyQueue.empty()) {
        // The queue is moved out before the loop because handlers may append to it; the additions
        // form the next round. A queued object that was already freed with its parent reads as
        // null.
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (Ref<Object>& ref : queue)
            if (Object* o = ref.get()) DestroyImmediate(o);
    }
    Compact();
}

void ObjectStore::Compact() {
    if (!_dirty || _inPhase) return;
    std::erase(_components, nullptr);
    std::erase(_objects, nullptr);
    _dirty = false;
}

}  // namespace engine
