#pragma once
// The base of joints: a component on an object with a Rigidbody that ties that body to a
// connected body, or without one to a point of the world. The Box2D joint is made on enable and
// destroyed on disable, so re-enabling re-makes it from the current fields and poses; when the
// connected body is destroyed the joint lets go until a new connected body is set.

#include <limits>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class b2Joint;
class b2Body;
class b2World;

namespace engine {

class Rigidbody;
class PhysicsWorld;

/// A break limit that is never reached.
inline constexpr float kUnbreakable = std::numeric_limits<float>::max();

class Joint : public Component {
public:
    ~Joint() override;

    /// The other body; null ties the joint to the world at connectedAnchor.
    Rigidbody* connectedBody() const { return _connectedBody.get(); }
    void set_connectedBody(Rigidbody* body);
    /// The joint point in the own object's local space (scaled and mirrored with it).
    Vector2 anchor() const { return _anchor; }
    void set_anchor(Vector2 anchor);
    /// The joint point in the connected object's local space, or in world space without a
    /// connected body. With automatic configuration on it is worked out when the joint is made,
    /// so the bodies stay where they are.
    Vector2 connectedAnchor() const { return _connectedAnchor; }
    void set_connectedAnchor(Vector2 anchor);
    bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void set_autoConfigureConnectedAnchor(bool automatic);
    /// Whether the two joined bodies still collide with each other (default no).
    bool enableCollision() const { return _enableCollision; }
    void set_enableCollision(bool collide);
    /// Checked after every step against the reaction force: strictly more breaks the joint. It
    /// lets go at once, its object's JointBreakListeners are called after the step, and the
    /// component is destroyed at the end of the frame. Newtons; kUnbreakable (the default) never breaks.
    float breakForce() const { return _breakForce; }
    void set_breakForce(float newtons);
    /// The same against the reaction torque, newton-metres.
    float breakTorque() const { return _breakTorque; }
    void set_breakTorque(float newtonMetres);

    /// The force and torque the joint applied to hold the bodies in the last step.
    Vector2 reactionForce() const;
    float reactionTorque() const;
    /// The body on the joint's own object; null when there is none.
    Rigidbody* attachedRigidbody() const;
    /// Whether the Box2D joint exists now.
    bool IsActive() const { return _joint != nullptr; }
    bool broken() const { return _broken; }
    b2Joint* b2joint() const { return _joint; }

    void Reflect(Reflector& r) override;

protected:
    Joint() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// What a subclass needs to make its Box2D joint. Anchors are in each body's local frame.
    struct Frame {
        b2Body* bodyA;
        b2Body* bodyB;
        Vector2 localAnchorA;
        Vector2 localAnchorB;
        bool collideConnected;
    };
    virtual b2Joint* CreateB2Joint(b2World& world, const Frame& frame) = 0;
    /// Re-makes the joint (when enabled) after a field that shapes it changed.
    void Rebuild();
    float lastInverseStep() const;

private:
    friend class PhysicsWorld;

    void Create();
    void Release();
    void Break();
    bool IsBreakable() const { return _breakForce < kUnbreakable || _breakTorque < kUnbreakable; }
    void RefreshBreakable();

    Ref<Rigidbody> _connectedBody;
    Vector2 _anchor;
    Vector2 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    bool _enableCollision = false;
    float _breakForce = kUnbreakable;
    float _breakTorque = kUnbreakable;

    PhysicsWorld* _world = nullptr;
    b2Joint* _joint = nullptr;
    bool _broken = false;
    int _breakableIndex = -1;
};

}  // namespace engine
