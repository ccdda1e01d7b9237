#pragma once
// 2D physics over Box2D: bodies (Rigidbody), colliders and trigger areas, hinge and fixed
// joints with break limits, contact and trigger calls, overlap queries, ray casts and the
// layer collision matrix. Game code includes this header only.
//
// Units and conventions, for the whole module:
// - Lengths in metres, masses in kilograms, time in seconds, forces in newtons.
// - Angles are degrees at this interface, counter-clockwise positive; angular velocities are
//   degrees per second. Box2D works in radians inside.
// - Torque is in newton-metres, positive turning counter-clockwise. A torque impulse T changes the
//   angular velocity by T / inertia radians per second (times 57.3 for degrees).
// - ForceMode::Force is a continuous force over the next physics step (velocity change F dt / m,
//   summed until the step runs); ForceMode::Impulse changes the velocity at once by J / m. The
//   game's "target velocity minus current velocity on one axis" impulse therefore sets that
//   velocity exactly only on a body of mass 1; on mass m it moves it by (target - current) / m.
// - Gravity is (0, -9.81) m/s² unless settings say otherwise; a body's gravity scale multiplies it.
// - A contact normal, as a receiver sees it, points from the other collider towards the
//   receiver's own; its relative velocity is the other body's velocity at the contact point minus
//   the receiver's own there. Both are taken when the contact begins, at the moment of impact,
//   before the solver acts on it.
// - Layers are the scene objects' layers (engine::Layers, 0..31); a mask has bit 1 << layer. All
//   32 take part in the collision matrix (our own contact filter, not Box2D's 16 category bits).
// - A collider follows its object's scale, sign included: a negative x (or y) scale, which is how
//   this engine shows an object turned 180° about y, mirrors its shapes, offsets and joint anchors.
//
// The frame: the world is made by the first body, collider or query of a running engine. Each
// fixed step it moves bodies whose transforms game code moved (teleports) and applies kinematic
// moves, runs the Box2D step, checks joint break limits, then writes the bodies' poses to their
// transforms; after the step it calls the joint-break and contact listeners (ContactListener.h)
// with what the step collected, so a handler may create or destroy bodies, colliders, joints and
// objects at once.
//
// Contact calls go to the enabled listeners on the collider's own scene object and, when its body
// sits on another object (a parent), on the body's object too; for both colliders of a pair, the
// first-made collider's side first; in the order the step found the changes, then the stay calls.
// Enter comes after the step in which the touch began, stay after each later step while it lasts
// (not to listeners whose hearsStay() answers false), exit after the step in which the shapes
// parted, or after the next step when a collider was disabled or destroyed (a destroyed side gets
// no calls, and the other side's exit then names a null collider). A pair that parts and touches
// again before its calls (a collider rebuilt when resized, a body switched type) sees no exit and
// enter. A pair counts once however many shapes of the two colliders touch. A pair in which either
// collider is a trigger gets the trigger calls instead of the collision calls; two static colliders
// (static body or none) never meet. A listener added during the calls hears from the next step on;
// one that throws is logged once.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class SceneObject;

/// Every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// A band of world z (the drawing depth of a collider's object), both ends included; queries
/// given one see only colliders whose object lies in it. The default holds every depth.
struct DepthRange {
    float min = -std::numeric_limits<float>::infinity();
    float max = std::numeric_limits<float>::infinity();
    bool Contains(float z) const { return z >= min && z <= max; }
};

/// What a ray cast found. Reads as false when nothing was hit.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The collider's body; null for a collider without one.
    Rigidbody* rigidbody = nullptr;
    SceneObject* sceneObject = nullptr;
    /// World point where the ray entered the collider.
    Vector2 point;
    /// Surface normal there, pointing out of the collider.
    Vector2 normal;
    /// Metres from the ray's origin.
    float distance = 0;
    /// Distance as a fraction of the ray's length.
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

/// Receives the debug drawing of bodies, colliders and joints (the renderer implements it).
class PhysicsDebugDraw {
public:
    virtual ~PhysicsDebugDraw() = default;
    /// A closed outline, in world metres.
    virtual void DrawPolygon(std::span<const Vector2> points, Color color) = 0;
    virtual void DrawCircle(Vector2 center, float radius, Color color) = 0;
    virtual void DrawSegment(Vector2 from, Vector2 to, Color color) = 0;
};

/// The running engine's physics world: settings, layer matrix and queries. Every call makes the
/// world when it does not exist yet. Queries see bodies where the last step (or a teleport through
/// Rigidbody::set_position) left them; triggers are found unless queriesHitTriggers is off; a ray
/// that starts inside a collider does not hit that collider, except a ray of zero direction,
/// which is a point test at its origin.
class Physics {
public:
    static Vector2 gravity();
    static void set_gravity(Vector2 metresPerSecondSquared);
    static int velocityIterations();
    static void set_velocityIterations(int iterations);
    static int positionIterations();
    static void set_positionIterations(int iterations);
    /// Whether queries and ray casts report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool hit);
    /// Applies a settings asset: gravity, iterations, trigger queries, layer names, ignored
    /// layer pairs and trigger layers.
    static void ApplySettings(const PhysicsSettings& settings);

    /// Collision matrix: whether colliders on these two layers pass through each other (both
    /// ways). Contacts already touching end at the next step. Default: every pair collides.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Mask of the layers that `layer` collides with.
    static std::uint32_t GetLayerCollisionMask(int layer);
    /// Trigger layers: their trigger colliders meet only those of trigger layers, in a world of
    /// their own that the solid shapes' broad phase never sees (PhysicsWorld::SetTriggerLayer).
    static void SetTriggerLayer(int layer, bool trigger = true);
    static bool IsTriggerLayer(int layer);

    /// The collider containing `point` (the first made, when several do), or null.
    static Collider* OverlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers, DepthRange depth = {});
    static std::vector<Collider*> OverlapPointAll(Vector2 point, std::uint32_t layerMask = kAllLayers,
                                                  DepthRange depth = {});
    /// Colliders touching the circle; "first" is the first made.
    static Collider* OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider*> OverlapCircleAll(Vector2 center, float radius,
                                                   std::uint32_t layerMask = kAllLayers);
    /// Colliders touching the box of `size`, turned by `angleDegrees` about its centre.
    static Collider* OverlapBox(Vector2 center, Vector2 size, float angleDegrees = 0,
                                std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees = 0,
                                                std::uint32_t layerMask = kAllLayers);
    /// The nearest hit along `direction` within `distance` metres. A zero direction asks for
    /// the collider holding `origin` (as OverlapPoint): the hit is at the origin, distance 0,
    /// normal zero.
    static RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance = 1e6f,
                              std::uint32_t layerMask = kAllLayers, DepthRange depth = {});
    /// Every collider hit, nearest first, once each.
    static std::vector<RaycastHit> RaycastAll(Vector2 origin, Vector2 direction, float distance = 1e6f,
                                              std::uint32_t layerMask = kAllLayers, DepthRange depth = {});

    /// Debug drawing is off by default; the renderer calls DrawDebug while it is on.
    static bool debugDrawEnabled();
    static void set_debugDrawEnabled(bool enabled);
    /// Draws every collider and joint, coloured by body kind (static green, kinematic blue,
    /// dynamic red, sleeping grey).
    static void DrawDebug(PhysicsDebugDraw& draw);
};

}  // namespace engine
