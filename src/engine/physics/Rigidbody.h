#pragma once
// A physics body: the component that owns one Box2D body and moves its scene object. Colliders
// on the same object and on children without a body of their own give it its shapes; joints on
// its object tie it to others. Units as Physics.h says (metres, kilograms, degrees).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"

class b2Body;

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;

enum class RigidbodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
/// Force: continuous over the next step. Impulse: at once.
enum class ForceMode { Force = 0, Impulse = 1 };
/// Continuous keeps a fast body from passing through others (a Box2D bullet).
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// Switchable at run time; a static body stops, a kinematic one keeps its velocity and
    /// ignores gravity and forces.
    RigidbodyType bodyType() const { return _bodyType; }
    void set_bodyType(RigidbodyType type);
    /// A body that is not simulated stays where it is, touches nothing and is not found by queries.
    bool simulated() const { return _simulated; }
    void set_simulated(bool simulated);

    /// World position and rotation of the body. Setting them teleports the body and its transform.
    Vector2 position() const;
    void set_position(Vector2 position);
    float rotation() const;
    void set_rotation(float degrees);
    /// Kinematic moves: the body travels to the target during the next physics step, pushing
    /// dynamic bodies on its way, and its velocity is given back afterwards. A dynamic body
    /// lands on the target too, whatever gravity and forces did during the step.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    /// Metres per second.
    Vector2 velocity() const;
    void set_velocity(Vector2 velocity);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void set_angularVelocity(float degreesPerSecond);
    /// Velocity of the body at a world point (its spin included).
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    /// Acts on dynamic, simulated bodies only; wakes the body.
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode mode = ForceMode::Force);
    /// Newton-metres (or newton-metre-seconds as an impulse), counter-clockwise positive.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    /// Kilograms. Setting it switches useAutoMass off; inertia follows the shapes scaled to the mass.
    float mass() const;
    void set_mass(float kilograms);
    /// When on, the mass comes from the colliders' areas and densities.
    bool useAutoMass() const { return _useAutoMass; }
    void set_useAutoMass(bool automatic);
    /// Rotational inertia about the centre of mass, kg·m².
    float inertia() const;
    /// Centre of mass in world space.
    Vector2 worldCenterOfMass() const;

    /// Box2D damping: each step velocity is multiplied by 1 / (1 + dt · drag).
    float linearDrag() const { return _linearDrag; }
    void set_linearDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void set_angularDrag(float drag);
    float gravityScale() const { return _gravityScale; }
    void set_gravityScale(float scale);
    bool freezeRotation() const { return _freezeRotation; }
    void set_freezeRotation(bool freeze);
    /// Off keeps the body awake for ever (the chain's bodies).
    bool sleepingAllowed() const { return _sleepingAllowed; }
    void set_sleepingAllowed(bool allowed);
    CollisionDetectionMode collisionDetectionMode() const { return _collisionDetection; }
    void set_collisionDetectionMode(CollisionDetectionMode mode);
    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    /// Colliders giving this body its shapes.
    const std::vector<Collider*>& attachedColliders() const { return _colliders; }
    /// The Box2D body (its user data points back here); null before the component first woke.
    b2Body* b2body() const { return _body; }

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class Joint;
    friend class ContactBuffer;

    /// Makes the Box2D body when there is none (also before waking, for a joint or collider).
    b2Body* EnsureBody();
    void ReleaseBody();
    bool ShouldBeEnabled() const;
    void RefreshEnabled();
    void ApplyMass();
    void AttachCollider(Collider* collider);
    void DetachCollider(Collider* collider);
    void AdoptCollidersBelow();
    /// Frame calls of the world.
    void SyncFromTransform(float stepSeconds);
    void WriteToTransform();
    bool WriteUnderParentBody(float x, float y, float degrees);
    void FinishMoves();
    void RecordTransform();
    void RecordPlacement(float x, float y, float z, float degrees);
    bool TransformUnchanged() const;
    void CheckOwnColliders();
    int HierarchyDepth() const;

    // Read for every body every step, so kept together: the body, whether the transform
    // changed since it was last read or written, pending moves.
    b2Body* _body = nullptr;
    std::uint64_t _placedChanges = 0;  // the transform's change count when _placed was taken
    long _syncedAt = -1;               // the world's step whose sync read _placed
    RigidbodyType _bodyType = RigidbodyType::Dynamic;
    bool _hasMovePosition = false, _hasMoveRotation = false;
    bool _movingPosition = false, _movingRotation = false;
    // The transform as last written or read: its world pose, and its local placement with its
    // parent's world placement, which tell without trigonometry that game code did not move it.
    struct Placement {
        float x = 0, y = 0, z = 0, rotation = 0;
        int layer = 0;
        const Transform* parent = nullptr;
        Ref<Rigidbody> parentBody;  // the body on the parent's object, if any
        Vector3 localPosition, localScale, lossyScale;
        float localRotation = 0;
        Vector3 parentPosition, parentScale;
        float parentRotation = 0;
    };
    Placement _placed;
    PhysicsWorld* _world = nullptr;

    bool _simulated = true;
    bool _useAutoMass = false;
    float _mass = 1;
    float _linearDrag = 0;
    float _angularDrag = 0.05f;
    float _gravityScale = 1;
    bool _freezeRotation = false;
    bool _sleepingAllowed = true;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;

    bool _releasing = false;
    std::vector<Collider*> _colliders;
    detail::ListenerCache _listeners;
    int _worldIndex = -1;
    int _depth = 0;
    Vector2 _movePosition;
    float _moveRotation = 0;
    Vector2 _velocityBeforeMove;
    float _angularVelocityBeforeMove = 0;
};

}  // namespace engine
