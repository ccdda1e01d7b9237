#pragma once
// The physics world of the running engine: the main Box2D world, the settings, and the module
// that steps it in the frame loop, with the layer matrix (LayerMatrix), the trigger layers'
// worlds (TriggerWorlds) and the moving frame (MovingFrame) it steps in. It comes into being
// with the first body, collider, joint or Physics call (Engine::GetOrCreateModule) and goes with
// the engine. A main world emptied of every body and joint starts over as a new Box2D world, so
// a scene loaded again steps exactly as it did the first time. Game code uses Physics
// (Physics.h); this type is for the frame loop, tests and benchmarks.

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/MovingFrame.h"
#include "engine/physics/PhysicsProfile.h"
#include "engine/physics/TriggerWorlds.h"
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

    /// Syncs moved transforms and kinematic moves, steps Box2D, checks break limits, writes the
    /// bodies' poses back and steps the trigger layers' worlds. Nothing is called on components
    /// here.
    void FixedStep(float stepSeconds) override;
    /// Joint-break calls, then the contact and trigger calls collected by the last step.
    void AfterFixedStep() override;

    b2World& b2world() { return *_world; }
    /// The world of the shapes of a trigger layer's group; it moves only their carriers.
    AreaWorld& triggerWorld(int layer) { return _triggers.ForLayer(layer); }
    /// Every trigger layers' world made so far.
    std::vector<AreaWorld*> triggerWorlds() const { return _triggers.All(); }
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
    bool GetIgnoreLayerCollision(int layerA, int layerB) const { return _layers.IsIgnored(layerA, layerB); }
    std::uint32_t layerCollisionMask(int layer) const { return _layers.CollisionMask(layer); }
    bool LayersCollide(int layerA, int layerB) const { return _layers.Collide(layerA, layerB); }
    /// A trigger layer's trigger areas meet only those of trigger layers, in a Box2D world of
    /// their group's (TriggerWorlds). After each step the areas follow their bodies there, and
    /// their touches are found as the others' are: at the poses of the step before. A solid
    /// collider on a trigger layer stays with the others and meets only solid colliders of
    /// trigger layers.
    void SetTriggerLayer(int layer, bool trigger);
    bool IsTriggerLayer(int layer) const { return _layers.IsTrigger(layer); }
    /// Whether a collider on `layer` keeps its shapes in a trigger layers' world.
    bool KeepsApart(int layer, bool isTrigger) const { return _layers.KeepsApart(layer, isTrigger); }
    /// The group of a trigger layer: the first (lowest) trigger layer it can meet through the
    /// layer matrix; -1 for other layers.
    int TriggerGroup(int layer) const { return _layers.TriggerGroup(layer); }
    /// Box2D filter bits for shapes on `layer` (LayerMatrix::ShapeFilter).
    b2Filter ShapeFilter(int layer) const;

    /// Steps the worlds in a frame that moves with the bodies (MovingFrame); off by default.
    void set_movingFrame(bool moving) { _frame.Switch(moving, *_world); }
    /// Also: static bodies are kinematic ones in Box2D while the frame may move.
    bool movingFrame() const { return _frame.on(); }
    /// The main world's frame velocity during the last step (zero while the bodies are slow or
    /// the frame is off).
    Vector2 frameVelocity() const { return {_frameVelocity.x, _frameVelocity.y}; }
    /// What Box2D's velocities lack during a step (the frame's velocity), zero outside steps.
    b2Vec2 stepVelocityOffset() const { return _frame.stepOffset(); }

    /// Timing of the step's phases (PhysicsProfile), off by default. Switched on, a step and
    /// its calls read the steady clock ten times (under a microsecond).
    void set_profiling(bool on) { _profiling = on; }
    bool profiling() const { return _profiling; }
    /// The last step's phases (its dispatch once AfterFixedStep has run); zero while off.
    const PhysicsProfile& profile() const { return _profile; }
    /// The steps' phases summed since the last ResetProfile, while profiling was on.
    const PhysicsProfile& profileSums() const { return _profileSums; }
    void ResetProfile() { _profileSums = {}; }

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
    void Listen(b2World& world);
    void SyncBodies(float stepSeconds);
    void CheckBreaks();
    void WriteBack();
    void SortBodiesByDepth();
    void StepTriggerWorlds(float stepSeconds);
    void DispatchBreaks();

    LayerMatrix _layers;
    MovingFrame _frame;
    std::unique_ptr<b2World> _world;
    std::unique_ptr<ContactBuffer> _contacts;  // before the trigger worlds, which report to it
    TriggerWorlds _triggers;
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

    int _velocityIterations = 8;
    int _positionIterations = 3;
    bool _queriesHitTriggers = true;
    bool _debugDrawEnabled = false;
    bool _orderDirty = true;
    long _stepCount = 0;
    float _lastInverseStep = 0;
    b2Vec2 _frameVelocity{0, 0};
    bool _profiling = false;
    PhysicsProfile _profile;
    PhysicsProfile _profileSums;
};

}  // namespace engine
