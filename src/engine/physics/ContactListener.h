#pragma once
// The interfaces through which components hear of contacts and broken joints. A component
// derives from ContactListener (beside Component) and overrides the calls it wants; each does
// nothing by default.
//
// Who is called: the enabled listeners on the collider's own scene object and, when the
// collider's body sits on another object (a parent), those on the body's object too; for both
// colliders of the pair, the first-made collider's side first. When: after the physics step that
// found the change, in the order the step found them, then the stay calls. Enter comes in the
// step where the touch began, stay in each later step while it lasts, exit in the step after it
// ended (a collider disabled, destroyed or moved apart counts as ended; a destroyed side gets no
// calls). A collider that stops and starts touching again before the calls are made (rebuilt
// when resized, its body switched type) sees no exit and enter. A pair counts once however many
// shapes of the two colliders touch. Triggers: a pair in which either collider is a trigger gets
// the trigger calls instead of the collision calls. A listener added during the calls hears from
// the next step on.

#include <cstdint>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Collision;
class Collider;
class Component;
class Joint;

class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    /// `other` is the other collider; on exit it is null when that collider has been destroyed.
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
};

/// Hears that a joint on its own scene object broke under its break force or torque. The joint
/// has already let go; the component is destroyed at the end of the frame.
class JointBreakListener {
public:
    virtual ~JointBreakListener() = default;
    virtual void OnJointBreak(Joint& joint) {}
};

namespace detail {
/// The contact listeners of one scene object, refreshed when its components change.
struct ListenerCache {
    std::uint64_t fingerprint = 0;
    long checkedAt = 0;  // dispatch in which the fingerprint was last compared
    struct Entry {
        Ref<Component> component;
        ContactListener* listener;
    };
    std::vector<Entry> entries;
};
}  // namespace detail

}  // namespace engine
