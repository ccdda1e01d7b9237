#pragma once
// The physics world of the running engine: the Box2D world, the settings and the layer matrix,
// and the module that steps them in the frame loop. It comes into being with the first body,
// collider, joint or Physics call (Engine::GetOrCreateModule) and goes with the engine. Game
// code uses Physics (Physics.h); this type is for the frame loop, tests and benchmarks.

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

class b2World;
class b2Body;
struct b2Filter;

namespace engine {

class Rigidbody;
class Collider;
class Joint;
class ContactBuffer;
class PhysicsSettings;

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running engine's world, made on first use.
    static PhysicsWorld& Get();
    /// The running engine's world, or null while none has been made.
    static PhysicsWorld* Find();

    /// Syncs moved transforms and kinematic moves, steps Box2D, checks break limits and writes
    /// the bodies' poses back. Nothing is called on components here.
    void FixedStep(float stepSeconds) override;
    /// Joint-break calls, then the contact and trigger calls collected by the last step.
    void AfterFixedStep() override;

    b2World& b2world() { return *_world; }
    /// The world of the shapes of a trigger layer's group; it moves only their carriers.
    b2World& triggerWorld(int layer);
    /// Every trigger layers' world made so far.
    std::vector<b2World*> triggerWorlds() const;
    /// A static body at the origin: the world end of joints without a connected body.
    b2Body* groundBody() const { return _ground; }

    Vector2 gravity() const;
    void set_gravity(Vector2 gravity);
    int velocityIterations() const { return _velocityIterations; }
    void set_velocityIterations(int iterations);
    int positionIterations() const { return _positionIterations; }
    void set_positionIterations(int iterations);
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void set_queriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    void ApplySettings(const PhysicsSettings& settings);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    std::uint32_t layerCollisionMask(int layer) const;
    bool LayersCollide(int layerA, int layerB) const {
        return IsTriggerLayer(layerA) == IsTriggerLayer(layerB) &&
               ((_collisionMasks[layerA & 31] >> (layerB & 31)) & 1u);
    }
    /// A trigger layer holds trigger areas that meet only those of trigger layers (the layer
    /// matrix still picks which), such as the many small areas of a crowd of moving bodies.
    /// Their shapes live apart from the others, in Box2D worlds of their own, so the solid
    /// shapes' broad phase never sees them: moving bodies then pay only for the areas that can
    /// meet. Trigger layers that can meet, directly or through others, share a world, and
    /// each such group has its own (so a crowd's areas moving together and still areas they
    /// never meet are framed apart). After each step the areas follow their bodies there, and
    /// their touches are found as the others' are: at the poses of the step before. A solid
    /// collider on a trigger layer stays with the others and meets only solid colliders of
    /// trigger layers.
    void SetTriggerLayer(int layer, bool trigger);
    bool IsTriggerLayer(int layer) const { return (_triggerLayers >> (layer & 31)) & 1u; }
    /// Whether a collider on `layer` keeps its shapes in a trigger layers' world.
    bool KeepsApart(int layer, bool isTrigger) const { return isTrigger && IsTriggerLayer(layer); }
    /// The group of a trigger layer: the first (lowest) trigger layer it can meet through the
    /// layer matrix; -1 for other layers.
    int TriggerGroup(int layer) const { return _triggerGroups[layer & 31]; }
    /// Box2D filter bits for shapes on `layer`: a quick first test of the contact filter that
    /// reads only the shapes. Box2D has 16 bits, so layers 15 to 31 share the last one and are
    /// told apart by the full test.
    b2Filter ShapeFilter(int layer) const;

    /// Steps the worlds in a frame that moves with the bodies: before each step every velocity
    /// loses the frame's velocity (the median of the awake dynamic bodies'), after it Box2D's
    /// origin moves on by the frame's travel and the velocities get it back. Physics is the same
    /// in any such frame (each body's drag also gets the drag of the frame's speed), but Box2D
    /// then sees a chain falling together as nearly at rest: its broad phase stretches each
    /// shape's box by four times its travel in a step and renews the box when the shape leaves
    /// it, so fast bodies make long boxes that overlap many others and are renewed every few
    /// steps. Static bodies become kinematic ones that move against the frame and are put back
    /// after each step; bodies at rest do not sleep while the frame moves. Outside the step
    /// poses and velocities read as in the world at rest; within it (Box2D's contact calls)
    /// velocities are given back by stepVelocityOffset(), and the points of a touch that Box2D
    /// finds by time of impact, late in a step, lie up to that step's travel of the frame off
    /// (its normal and relative velocity are exact). Each trigger layers' world picks its own
    /// frame, counting its resting areas.
    void set_movingFrame(bool moving);
    /// Also: static bodies are kinematic ones in Box2D while the frame may move.
    bool movingFrame() const { return _movingFrame; }
    /// The frame's velocity during the last step (zero while the bodies are slow or the frame is
    /// off).
    Vector2 frameVelocity() const { return {_frameVelocity.x, _frameVelocity.y}; }
    /// What Box2D's velocities lack during a step (the frame's velocity), zero outside steps.
    b2Vec2 stepVelocityOffset() const { return _stepOffset; }

    /// 1 / the length of the last step (0 before the first).
    float lastInverseStep() const { return _lastInverseStep; }
    bool debugDrawEnabled() const { return _debugDrawEnabled; }
    void set_debugDrawEnabled(bool enabled) { _debugDrawEnabled = enabled; }

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class ContactBuffer;
    class Goodbyes;

    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddHosted(Collider* collider);
    void RemoveHosted(Collider* collider);
    void AddBreakable(Joint* joint);
    void RemoveBreakable(Joint* joint);
    void RefilterAll();
    /// A world whose every body and joint is gone starts over as a new Box2D world, so a scene
    /// loaded again steps exactly as it did the first time (Box2D reuses its proxies in the
    /// order they were freed).
    void RenewIfEmpty();
    void NewWorld(b2Vec2 gravity);
    std::unique_ptr<b2World> NewTriggerWorld();
    void GroupTriggerLayers();
    void Listen(b2World& world);
    void SortBodiesByDepth();
    void StepTriggerWorlds(float stepSeconds);
    b2Vec2 ChooseFrameVelocity(b2World& world, bool awakeOnly);
    void EnterFrame(b2World& world, b2Vec2 velocity);
    void LeaveFrame(b2World& world, b2Vec2 velocity, float stepSeconds);
    bool IsAnchor(b2Body* body) const;
    void RetypeAnchors();
    void DispatchBreaks();

    std::unique_ptr<b2World> _world;
    std::unique_ptr<b2World> _triggerWorlds[32];  // by group
    std::unique_ptr<ContactBuffer> _contacts;
    std::unique_ptr<Goodbyes> _goodbyes;
    b2Body* _ground = nullptr;

    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _colliders;
    std::vector<Collider*> _watched;  // colliders away from their body's object, checked each step
    std::vector<Collider*> _hosted;
    std::vector<Collider*> _apartHosted;  // hosts in the trigger world, placed after the step
    std::vector<Joint*> _breakable;
    std::vector<Collider*> _reattach;
    std::vector<Joint*> _breaking;
    std::vector<Ref<Joint>> _brokenJoints;
    std::vector<Ref<Joint>> _brokenDispatch;

    std::uint32_t _collisionMasks[32];
    std::uint32_t _triggerLayers = 0;
    int _triggerGroups[32];
    int _velocityIterations = 8;
    int _positionIterations = 3;
    bool _queriesHitTriggers = true;
    bool _debugDrawEnabled = false;
    bool _orderDirty = true;
    long _stepCount = 0;
    float _lastInverseStep = 0;
    bool _movingFrame = false;
    b2Vec2 _frameVelocity{0, 0};
    b2Vec2 _stepOffset{0, 0};
    std::vector<float> _medianScratch;
    struct AnchorPose {
        b2Body* body;
        b2Vec2 position;
        float angle;
    };
    std::vector<AnchorPose> _anchorPoses;
};

}  // namespace engine
