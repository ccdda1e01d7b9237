/*
 * Keeps a Box2D world in step with the engine's components: transform changes go into the bodies
 * before a step, the resulting poses are written back after it, and joint-break and contact calls
 * come last. Components register in lists that remember each item's position, and the step walks
 * those lists. FixedStep comes before AfterFixedStep, since the first gathers the broken joints
 * that the second reports. A layer change updates filters at once, while colliders that must
 * change worlds wait in a queue for the next step's sync. Components hold raw pointers to Box2D
 * objects, so teardown here clears their side.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactBuffer.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"

namespace engine {
namespace {

const Logger log{"physics"};
constexpr const char* kSettingsPath = "settings/PhysicsSettings";

// The item carries its own position in the list, with a negative index meaning it is not listed.
// Adding twice is therefore harmless, and removal needs no search.
template <class T>
void AddIndexed(std::vector<T*>& list, T* item, int& index) {
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(item);
}

// Swap-removal; `indexOf` reaches the moved item's index field.
template <class T, class F>
void RemoveIndexed(std::vector<T*>& list, int& index, F indexOf) {
    if (index < 0) return;
    // With [A, B, C] and A leaving, C moves to slot 0, its index becomes 0, the tail is popped and
    // A's index becomes -1. When the item is itself the last, the indexOf line writes its own
    // field, so setting -1 has to come at the end. List order is not kept.
    T* last = list.back();
    list[index] = last;
    indexOf(last) = index;
    list.pop_back();
    index = -1;
}

// Adds the steady clock's time since the last lap (or its start) to a phase, while on.
class PhaseClock {
public:
    // The switch is copied here, so toggling profiling during a phase does not affect a clock
    // already made. An off clock never reads the time.
    explicit PhaseClock(bool on) : _on(on) {
        if (_on) _last = std::chrono::steady_clock::now();
    }
    void Lap(double& phaseMilliseconds) {
        if (!_on) return;
        const auto now = std::chrono::steady_clock::now();
        phaseMilliseconds += std::chrono::duration<double, std::milli>(now - _last).count();
        // The next lap starts where this one ended, so successive phases leave no gap between
        // them.
        _last = now;
    }

private:
    bool _on;
    std::chrono::steady_clock::time_point _last;
};

}  // namespace

// Box2D tells of joints and shapes that went with a destroyed body.
class PhysicsWorld::Goodbyes final : public b2DestructionListener {
public:
    explicit Goodbyes(PhysicsWorld& world) : _world(world) {}
    void SayGoodbye(b2Joint* joint) override {
        // A joint made without an owner has zero user data and is skipped. Box2D frees the joint
        // right after this call, so the owner must drop its pointer now and leave the list
        // CheckBreaks walks.
        if (auto* owner = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) {
            owner->_joint = nullptr;
            _world.RemoveBreakable(owner);
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        // The fixture is about to be freed, so a pointer left in the owner's list would dangle.
        if (Collider* owner = ContactBuffer::ColliderOf(fixture)) std::erase(owner->_fixtures, fixture);
    }

private:
    PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld()
    : _contacts(std::make_unique<ContactBuffer>(*this)),
      _triggers(_layers, *_contacts),
      _goodbyes(std::make_unique<Goodbyes>(*this)) {
    // NewWorld hands the contact buffer and the goodbye listener to Box2D, so it runs once both
    // exist. Settings come after it because gravity and the moving frame act on the world.
    NewWorld(b2Vec2(0, -9.81f));
    if (Assets::Exists(kSettingsPath))
        if (auto settings = Assets::Get<PhysicsSettings>(kSettingsPath)) ApplySettings(*settings);
}

// Box2D does not call the destruction listener when a whole world is destroyed, so Goodbyes cannot
// do this clearing. It has to happen while the world still lives, as the loops walk its own lists.
PhysicsWorld::~PhysicsWorld() {
    // Components still holding Box2D objects (never woken, or freed after the world) forget them.
    for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext())
        if (auto* body = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer)) {
            body->_body = nullptr;
            body->_world = nullptr;
        }
    for (b2Joint* j = _world->GetJointList(); j; j = j->GetNext())
        if (auto* joint = reinterpret_cast<Joint*>(j->GetUserData().pointer)) {
            joint->_joint = nullptr;
            joint->_world = nullptr;
        }
    // Colliders are reached through their own list because shapes kept in a trigger world are not
    // among the main world's bodies.
    for (Collider* c : _colliders) {
        c->_fixtures.clear();
        c->_host = nullptr;
        c->_area = nullptr;
        c->_areaShapes.clear();
        c->_world = nullptr;
    }
}

void PhysicsWorld::Listen(b2World& world) {
    world.SetContactListener(_contacts.get());
    world.SetContactFilter(_contacts.get());
    world.SetDestructionListener(_goodbyes.get());
}

void PhysicsWorld::NewWorld(b2Vec2 gravity) {
    // The assignment frees the previous world with everything in it, so this may run only when no
    // component still points into it.
    _world = std::make_unique<b2World>(gravity);
    Listen(*_world);
    b2BodyDef ground;
    // Box2D never moves a static body by velocity, so the ground is kinematic while the frame may
    // move.
    ground.type = _frame.on() ? b2_kinematicBody : b2_staticBody;
    _ground = _world->CreateBody(&ground);
}

void PhysicsWorld::RenewIfEmpty() {
    // The one remaining body is the ground that NewWorld made. A locked world is in the middle of
    // a step and must not be replaced. Gravity is passed by value, so it outlives the old world.
    if (_world->GetBodyCount() == 1 && _world->GetJointCount() == 0 && !_world->IsLocked())
        NewWorld(_world->GetGravity());
    _triggers.RenewEmpty();
}

PhysicsWorld& PhysicsWorld::Get() {
    return *Engine::Current().GetOrCreateModule<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::Exists() ? Engine::Current().FindModule<PhysicsWorld>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Settings

Vector2 PhysicsWorld::gravity() const {
    b2Vec2 g = _world->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::set_gravity(Vector2 gravity) {
    _world->SetGravity({gravity.x, gravity.y});
}

void PhysicsWorld::set_velocityIterations(int iterations) {
    if (iterations < 1) log.Warning("velocity iterations {} raised to 1", iterations);
    _velocityIterations = std::max(1, iterations);
}

void PhysicsWorld::set_positionIterations(int iterations) {
    if (iterations < 1) log.Warning("position iterations {} raised to 1", iterations);
    _positionIterations = std::max(1, iterations);
}

// Applying settings adds to what stands: layer pairs ignored and trigger layers set by an earlier
// call are not undone when the new settings leave them out.
void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    set_gravity(settings.gravity());
    set_velocityIterations(settings.velocityIterations());
    set_positionIterations(settings.positionIterations());
    _queriesHitTriggers = settings.queriesHitTriggers();
    const auto& names = settings.layerNames();
    if (names.size() > 32)
        log.Warning("settings: {} layer names, only 32 layers; the rest are left out", names.size());
    // With 40 names, entries 0 to 31 are considered and the last 8 are dropped after the warning.
    for (size_t layer = 0; layer < names.size() && layer < 32; ++layer)
        if (!names[layer].empty()) Layers::SetName(static_cast<int>(layer), names[layer]);
    for (const auto& pair : settings.ignoredLayerPairs()) {
        if (pair.size() != 2) {
            log.Warning("settings: an ignored layer pair needs two layer names, not {}", pair.size());
            continue;
        }
        int a = Layers::NameToLayer(pair[0]);
        int b = Layers::NameToLayer(pair[1]);
        if (a < 0 || b < 0) {
            log.Warning("settings: unknown layer '{}' in an ignored layer pair", a < 0 ? pair[0] : pair[1]);
            continue;
        }
        IgnoreLayerCollision(a, b, true);
    }
    set_movingFrame(settings.movingFrame());
    for (const auto& name : settings.triggerLayers()) {
        int layer = Layers::NameToLayer(name);
        if (layer < 0)
            log.Warning("settings: unknown trigger layer '{}'", name);
        else
            SetTriggerLayer(layer, true);
    }
}

void PhysicsWorld::SetTriggerLayer(int layer, bool trigger) {
    if (_layers.SetTrigger(layer, trigger)) RefilterAll();
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (_layers.SetIgnored(layerA, layerB, ignore)) RefilterAll();
}

b2Filter PhysicsWorld::ShapeFilter(int layer) const {
    return _layers.ShapeFilter(layer);
}

void PhysicsWorld::RefilterAll() {
    // Filters change at once, but a collider whose shapes now belong in another world is only
    // queued, and SyncBodies re-attaches it in the next step. The search keeps it from being
    // queued twice when several layer changes fall between steps.
    for (Collider* c : _colliders) {
        c->ApplyFilter();
        if (!c->InItsWorld() && std::find(_reattach.begin(), _reattach.end(), c) == _reattach.end())
            _reattach.push_back(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody* body) {
    AddIndexed(_bodies, body, body->_worldIndex);
    // A new body lands at the end of the list, possibly a parent behind its children, so the order
    // must be checked again. Swap-removal can upset it too.
    _orderDirty = true;
}
void PhysicsWorld::RemoveBody(Rigidbody* body) {
    RemoveIndexed(_bodies, body->_worldIndex, [](Rigidbody* b) -> int& { return b->_worldIndex; });
    _orderDirty = true;
}
void PhysicsWorld::AddCollider(Collider* collider) {
    AddIndexed(_colliders, collider, collider->_worldIndex);
    // A collider on the body's own object needs no placement check, so only the others are
    // watched.
    if (!collider->OnBodyObject()) AddIndexed(_watched, collider, collider->_watchIndex);
}
void PhysicsWorld::RemoveCollider(Collider* collider) {
    RemoveIndexed(_colliders, collider->_worldIndex, [](Collider* c) -> int& { return c->_worldIndex; });
    RemoveIndexed(_watched, collider->_watchIndex, [](Collider* c) -> int& { return c->_watchIndex; });
    // The queue holds raw pointers, so a collider leaving before the next sync must be taken out
    // of it.
    std::erase(_reattach, collider);
}
void PhysicsWorld::AddHosted(Collider* collider) {
    // The flag picks the list while one index serves both, so `_apart` must not change between
    // adding and removing. Otherwise the index would be used on the wrong list.
    AddIndexed(collider->_apart ? _apartHosted : _hosted, collider, collider->_hostIndex);
}
void PhysicsWorld::RemoveHosted(Collider* collider) {
    RemoveIndexed(collider->_apart ? _apartHosted : _hosted, collider->_hostIndex,
                  [](Collider* c) -> int& { return c->_hostIndex; });
}
void PhysicsWorld::AddBreakable(Joint* joint) {
    AddIndexed(_breakable, joint, joint->_breakableIndex);
}
void PhysicsWorld::RemoveBreakable(Joint* joint) {
    RemoveIndexed(_breakable, joint->_breakableIndex, [](Joint* j) -> int& { return j->_breakableIndex; });
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::SortBodiesByDepth() {
    // Parents are written before their children, so a child's pose is not moved again after.
    // The order changes only with the set of bodies or a transform that game code touched.
    if (!_orderDirty) return;
    _orderDirty = false;
    bool sorted = true;
    int previous = 0;
    // Depths are refreshed even if no sort follows. Depths 0, 2, 1 fail at the third body, while
    // 0, 1, 1 pass and the list stays as it is.
    for (Rigidbody* body : _bodies) {
        body->_depth = body->HierarchyDepth();
        if (body->_depth < previous) sorted = false;
        previous = body->_depth;
    }
    if (sorted) return;
    std::sort(_bodies.begin(), _bodies.end(), [](const Rigidbody* a, const Rigidbody* b) {
        // std::sort does not keep equal items in order, so the instance ID settles ties and makes
        // the result repeatable.
        return a->_depth != b->_depth ? a->_depth < b->_depth : a->GetInstanceID() < b->GetInstanceID();
    });
    // Sorting moved the bodies, and RemoveBody relies on these indices.
    for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->_worldIndex = static_cast<int>(i);
}

void PhysicsWorld::SyncBodies(float stepSeconds) {
    // Game code may have moved transforms, resized or re-parented colliders since the last step.
    for (Rigidbody* body : _bodies) body->SyncFromTransform(stepSeconds);
    for (Collider* c : _watched) c->CheckPlacement();
    if (!_reattach.empty()) {
        // Walking a local list keeps the loop sound even if detaching or attaching touches the
        // queue. The clear is needed because a moved-from vector has no guaranteed contents.
        auto again = std::move(_reattach);
        _reattach.clear();
        for (Collider* c : again) {
            c->Detach();
            c->Attach();
        }
    }
    // Hosts are synced after the re-attachment, so the walk uses the list as that left it.
    for (Collider* c : _hosted) c->SyncHost();
}

void PhysicsWorld::CheckBreaks() {
    for (Joint* joint : _breakable) {
        b2Joint* j = joint->_joint;
        if (!j || _lastInverseStep == 0) continue;
        // Box2D stores impulses, and multiplying by the inverse step gives a force: an impulse of
        // 2 over 0.02 s is 2 * 50 = 100. A joint exactly at its limit holds, and passing either
        // limit breaks it.
        float force = j->GetReactionForce(_lastInverseStep).Length();
        float torque = std::abs(j->GetReactionTorque(_lastInverseStep));
        if (force > joint->_breakForce || torque > joint->_breakTorque) _breaking.push_back(joint);
    }
    // Breaking waits for a second pass because removal from `_breakable` swaps the last joint into
    // the gap, which a running loop would skip.
    for (Joint* joint : _breaking) {
        joint->Break();
        _brokenJoints.emplace_back(joint);
    }
    _breaking.clear();
}

void PhysicsWorld::WriteBack() {
    SortBodiesByDepth();
    for (Rigidbody* body : _bodies) {
        body->WriteToTransform();
        if (body->_movingPosition || body->_movingRotation) body->FinishMoves();
    }
}

void PhysicsWorld::FixedStep(float stepSeconds) {
    ++_stepCount;
    PhaseClock clock(_profiling);
    _profile = {};
    SyncBodies(stepSeconds);
    clock.Lap(_profile.sync);

    // The velocity is chosen after the sync, so it takes in moves made since the last step. A
    // zero-length step gets no frame.
    _frameVelocity = stepSeconds > 0 ? _frame.ChooseVelocity(*_world, true) : b2Vec2_zero;
    const bool framed = _frameVelocity != b2Vec2_zero;
    if (stepSeconds > 0) {
        if (framed) _frame.Enter(*_world, _frameVelocity);
        clock.Lap(_profile.frame);
        _world->Step(stepSeconds, _velocityIterations, _positionIterations);
        clock.Lap(_profile.step);
        // Leave takes the same velocity as Enter and runs before the poses are written back to
        // transforms.
        if (framed) _frame.Leave(*_world, _frameVelocity, stepSeconds);
        // A step of 0.02 s gives 50. A zero-length step leaves the earlier value in place.
        _lastInverseStep = 1.0f / stepSeconds;
        if (_profiling) {
            const b2Profile& box2d = _world->GetProfile();
            _profile.collide = box2d.collide;
            _profile.solve = box2d.solve;
            _profile.broadphase = box2d.broadphase;
            _profile.solveTOI = box2d.solveTOI;
        }
    }
    // This second lap adds the time for leaving the frame to the choosing and entering counted
    // before the step.
    clock.Lap(_profile.frame);

    CheckBreaks();
    clock.Lap(_profile.breaks);
    WriteBack();
    clock.Lap(_profile.writeBack);
    if (stepSeconds > 0) StepTriggerWorlds(stepSeconds);
    clock.Lap(_profile.triggers);

    if (!_profiling) return;
    _profile.steps = 1;
    // Dispatch is still zero in this sum, as the calls have not been made yet.
    _profileSums += _profile;
}

void PhysicsWorld::StepTriggerWorlds(float stepSeconds) {
    // Their touches are updated where the last step left them, as Box2D does for the others,
    // then the areas move on to the poses this step left.
    for (Collider* c : _apartHosted) c->FollowInTriggerWorld(_lastInverseStep);
    _triggers.Step(stepSeconds, _frame.on());
}

void PhysicsWorld::DispatchBreaks() {
    // The swap leaves an empty list for new breaks while this one is walked, and lets both vectors
    // keep their memory.
    std::swap(_brokenJoints, _brokenDispatch);
    for (Ref<Joint>& ref : _brokenDispatch) {
        Joint* joint = ref.get();
        if (!joint) continue;
        SceneObject* object = joint->sceneObject();
        // A listener may add, remove or destroy components, so the calls go through a copy of
        // references, which are checked again before use.
        std::vector<Ref<Component>> components;
        for (auto& c : object->components()) components.emplace_back(c.get());
        for (Ref<Component>& component : components) {
            Component* c = component.get();
            auto* listener = TypeCast<JointBreakListener>(c);
            // The joint's reference is tested for each component, so if a listener destroys the
            // joint, the remaining ones are not called with it.
            if (!listener || !ref || !c->isActiveAndEnabled()) continue;
            // One listener's exception is logged and the others still get their call.
            try {
                listener->OnJointBreak(*joint);
            } catch (const std::exception& ex) {
                log.Error("{} on '{}' failed in OnJointBreak: {}", c->TypeName(), object->name(), ex.what());
            }
        }
        if (ref) Destroy(joint);
    }
    _brokenDispatch.clear();
}

void PhysicsWorld::AfterFixedStep() {
    PhaseClock clock(_profiling);
    if (!_brokenJoints.empty()) DispatchBreaks();
    _contacts->Dispatch();
    if (!_profiling) return;
    clock.Lap(_profile.dispatch);
    // Only dispatch is added, because FixedStep has already summed the other phases and counted
    // the step.
    _profileSums.dispatch += _profile.dispatch;
}

}  // namespace engine
