#pragma once
// The interfaces through which components hear of contacts and broken joints: a component
// derives from ContactListener or JointBreakListener beside Component and overrides the calls it
// wants (each does nothing by default). When and to whom the calls come: Physics.h.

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
    /// A listener that overrides neither stay call answers false: touches it is part of then
    /// skip their stay calls every step unless the other side hears them.
    virtual bool hearsStay() const { return true; }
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
    // The components version at which the fingerprint was last compared.
    std::uint64_t checkedAt = ~std::uint64_t{0};
    struct Entry {
        Ref<Component> component;
        ContactListener* listener;
        bool stay;
    };
    std::vector<Entry> entries;
    int stayCount = 0;  // entries that hear stay calls
};
}  // namespace detail

}  // namespace engine
