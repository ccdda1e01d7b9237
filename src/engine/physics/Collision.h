#pragma once
// A contact between two solid colliders as one of the two sides sees it: the other collider,
// body and object, and the contact points. Handed to ContactListener's collision calls.

#include <span>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class ContactBuffer;

/// One point of a contact, seen from the receiving side.
struct ContactPoint {
    /// World position, metres.
    Vector2 point;
    /// Unit normal from the other collider towards the receiver's own.
    Vector2 normal;
    /// The other body's velocity at the point minus the receiver's own there, m/s.
    Vector2 relativeVelocity;
    /// Negative while the shapes overlap, metres.
    float separation = 0;
};

class Collision {
public:
    /// The other collider, the one that touched; null once it has been destroyed.
    Collider* collider() const { return _collider.get(); }
    /// The other collider's body; null for a collider without one.
    Rigidbody* rigidbody() const { return _rigidbody.get(); }
    /// The other collider's scene object; null once destroyed.
    SceneObject* sceneObject() const { return _sceneObject.get(); }
    /// The receiver's own collider and body.
    Collider* ownCollider() const { return _ownCollider.get(); }
    Rigidbody* ownRigidbody() const { return _ownRigidbody.get(); }

    /// Enter and stay: the first point's relative velocity. Exit: the other body's velocity minus
    /// the own body's at their centres of mass when the contact ended.
    Vector2 relativeVelocity() const { return _relativeVelocity; }
    /// At most two points on enter and stay; none on exit.
    int contactCount() const { return _contactCount; }
    const ContactPoint& GetContact(int index) const { return _contacts[index]; }
    std::span<const ContactPoint> contacts() const { return {_contacts, static_cast<size_t>(_contactCount)}; }

private:
    friend class ContactBuffer;
    Ref<Collider> _collider;
    Ref<Rigidbody> _rigidbody;
    Ref<SceneObject> _sceneObject;
    Ref<Collider> _ownCollider;
    Ref<Rigidbody> _ownRigidbody;
    Vector2 _relativeVelocity;
    int _contactCount = 0;
    ContactPoint _contacts[2];
};

}  // namespace engine
