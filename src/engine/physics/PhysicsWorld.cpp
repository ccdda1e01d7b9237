#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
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

namespace engine {
namespace {

const Logger log{"physics"};
constexpr const char* kSettingsPath = "settings/PhysicsSettings";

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
    T* last = list.back();
    list[index] = last;
    indexOf(last) = index;
    list.pop_back();
    index = -1;
}

}  // namespace

// Box2D tells of joints and shapes that went with a destroyed body.
class PhysicsWorld::Goodbyes final : public b2DestructionListener {
public:
    explicit Goodbyes(PhysicsWorld& world) : _world(world) {}
    void SayGoodbye(b2Joint* joint) override {
        if (auto* owner = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) {
            owner->_joint = nullptr;
            _world.RemoveBreakable(owner);
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider* owner = ContactBuffer::ColliderOf(fixture)) std::erase(owner->_fixtures, fixture);
    }

private:
    PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld()
    : _contacts(std::make_unique<ContactBuffer>(*this)), _goodbyes(std::make_unique<Goodbyes>(*this)) {
    std::fill(std::begin(_collisionMasks), std::end(_collisionMasks), 0xFFFFFFFFu);
    std::fill(std::begin(_triggerGroups), std::end(_triggerGroups), -1);
    NewWorld(b2Vec2(0, -9.81f));
    if (Assets::Exists(kSettingsPath))
        if (auto settings = Assets::Get<PhysicsSettings>(kSettingsPath)) ApplySettings(*settings);
}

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
    for (Collider* c : _colliders) {
        c->_fixtures.clear();
        c->_host = nullptr;
        c->_world = nullptr;
    }
}

void PhysicsWorld::Listen(b2World& world) {
    world.SetContactListener(_contacts.get());
    world.SetContactFilter(_contacts.get());
    world.SetDestructionListener(_goodbyes.get());
}

void PhysicsWorld::NewWorld(b2Vec2 gravity) {
    _world = std::make_unique<b2World>(gravity);
    Listen(*_world);
    b2BodyDef ground;
    ground.type = _movingFrame ? b2_kinematicBody : b2_staticBody;
    _ground = _world->CreateBody(&ground);
}

std::unique_ptr<b2World> PhysicsWorld::NewTriggerWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0, 0));
    world->SetContinuousPhysics(false);  // sensors take no time of impact
    Listen(*world);
    return world;
}

b2World& PhysicsWorld::triggerWorld(int layer) {
    const int group = std::max(0, TriggerGroup(layer));
    if (!_triggerWorlds[group]) _triggerWorlds[group] = NewTriggerWorld();
    return *_triggerWorlds[group];
}

std::vector<b2World*> PhysicsWorld::triggerWorlds() const {
    std::vector<b2World*> worlds;
    for (const auto& world : _triggerWorlds)
        if (world) worlds.push_back(world.get());
    return worlds;
}

void PhysicsWorld::RenewIfEmpty() {
    if (_world->GetBodyCount() == 1 && _world->GetJointCount() == 0 && !_world->IsLocked())
        NewWorld(_world->GetGravity());
    for (auto& world : _triggerWorlds)
        if (world && world->GetBodyCount() == 0 && !world->IsLocked()) world = NewTriggerWorld();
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

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    set_gravity(settings.gravity());
    set_velocityIterations(settings.velocityIterations());
    set_positionIterations(settings.positionIterations());
    _queriesHitTriggers = settings.queriesHitTriggers();
    const auto& names = settings.layerNames();
    if (names.size() > 32)
        log.Warning("settings: {} layer names, only 32 layers; the rest are left out", names.size());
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

void PhysicsWorld::set_movingFrame(bool moving) {
    if (moving == _movingFrame) return;
    _movingFrame = moving;
    RetypeAnchors();
}

bool PhysicsWorld::IsAnchor(b2Body* body) const {
    if (!_movingFrame || body->GetType() != b2_kinematicBody) return false;
    // The ground and colliders' own static bodies have no owner.
    const auto* owner = reinterpret_cast<const Rigidbody*>(body->GetUserData().pointer);
    return !owner || owner->bodyType() == RigidbodyType::Static;
}

void PhysicsWorld::RetypeAnchors() {
    for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext()) {
        const auto* owner = reinterpret_cast<const Rigidbody*>(b->GetUserData().pointer);
        const bool isStatic =
            owner ? owner->bodyType() == RigidbodyType::Static : b->GetType() != b2_dynamicBody;
        if (isStatic) b->SetType(_movingFrame ? b2_kinematicBody : b2_staticBody);
    }
}

void PhysicsWorld::SetTriggerLayer(int layer, bool trigger) {
    if (layer < 0 || layer > 31) {
        log.Warning("SetTriggerLayer: layers are 0..31, not {}", layer);
        return;
    }
    if (IsTriggerLayer(layer) == trigger) return;
    _triggerLayers ^= 1u << layer;
    RefilterAll();
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        log.Warning("IgnoreLayerCollision: layers are 0..31, not {} and {}", layerA, layerB);
        return;
    }
    std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        _collisionMasks[layerA] &= ~bitB;
        _collisionMasks[layerB] &= ~bitA;
    } else {
        _collisionMasks[layerA] |= bitB;
        _collisionMasks[layerB] |= bitA;
    }
    RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !LayersCollide(layerA, layerB);
}

std::uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
    if (layer < 0 || layer > 31) return 0;
    std::uint32_t sameKind = IsTriggerLayer(layer) ? _triggerLayers : ~_triggerLayers;
    return _collisionMasks[layer] & sameKind;
}

b2Filter PhysicsWorld::ShapeFilter(int layer) const {
    static constexpr int kShared = 15;  // the bit of layers 15 to 31
    auto bit = [](int l) { return static_cast<uint16>(1u << std::min(l, kShared)); };
    b2Filter filter;
    const int own = layer & 31;
    filter.categoryBits = bit(own);
    filter.maskBits = 0;
    for (int other = 0; other < 32; ++other)
        if (LayersCollide(own, other)) filter.maskBits |= bit(other);
    return filter;
}

void PhysicsWorld::GroupTriggerLayers() {
    // Each trigger layer takes the group of the lowest trigger layer it reaches by meeting.
    std::fill(std::begin(_triggerGroups), std::end(_triggerGroups), -1);
    for (int layer = 0; layer < 32; ++layer) {
        if (!IsTriggerLayer(layer) || _triggerGroups[layer] >= 0) continue;
        std::vector<int> open{layer};
        _triggerGroups[layer] = layer;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            for (int other = 0; other < 32; ++other)
                if (_triggerGroups[other] < 0 && IsTriggerLayer(other) && LayersCollide(at, other)) {
                    _triggerGroups[other] = layer;
                    open.push_back(other);
                }
        }
    }
}

void PhysicsWorld::RefilterAll() {
    GroupTriggerLayers();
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
    _orderDirty = true;
}
void PhysicsWorld::RemoveBody(Rigidbody* body) {
    RemoveIndexed(_bodies, body->_worldIndex, [](Rigidbody* b) -> int& { return b->_worldIndex; });
    _orderDirty = true;
}
void PhysicsWorld::AddCollider(Collider* collider) {
    AddIndexed(_colliders, collider, collider->_worldIndex);
    if (!collider->OnBodyObject()) AddIndexed(_watched, collider, collider->_watchIndex);
}
void PhysicsWorld::RemoveCollider(Collider* collider) {
    RemoveIndexed(_colliders, collider->_worldIndex, [](Collider* c) -> int& { return c->_worldIndex; });
    RemoveIndexed(_watched, collider->_watchIndex, [](Collider* c) -> int& { return c->_watchIndex; });
    std::erase(_reattach, collider);
}
void PhysicsWorld::AddHosted(Collider* collider) {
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
    for (Rigidbody* body : _bodies) {
        body->_depth = body->HierarchyDepth();
        if (body->_depth < previous) sorted = false;
        previous = body->_depth;
    }
    if (sorted) return;
    std::sort(_bodies.begin(), _bodies.end(), [](const Rigidbody* a, const Rigidbody* b) {
        return a->_depth != b->_depth ? a->_depth < b->_depth : a->GetInstanceID() < b->GetInstanceID();
    });
    for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->_worldIndex = static_cast<int>(i);
}

void PhysicsWorld::FixedStep(float stepSeconds) {
    ++_stepCount;
    // Game code may have moved transforms, resized or re-parented colliders since the last step.
    for (Rigidbody* body : _bodies) body->SyncFromTransform(stepSeconds);
    for (Collider* c : _watched) c->CheckPlacement();
    if (!_reattach.empty()) {
        auto again = std::move(_reattach);
        _reattach.clear();
        for (Collider* c : again) {
            c->Detach();
            c->Attach();
        }
    }
    for (Collider* c : _hosted) c->SyncHost();

    _frameVelocity = stepSeconds > 0 ? ChooseFrameVelocity(*_world, true) : b2Vec2_zero;
    const bool framed = _frameVelocity != b2Vec2_zero;
    if (stepSeconds > 0) {
        if (framed) EnterFrame(*_world, _frameVelocity);
        _world->Step(stepSeconds, _velocityIterations, _positionIterations);
        if (framed) LeaveFrame(*_world, _frameVelocity, stepSeconds);
        _lastInverseStep = 1.0f / stepSeconds;
    }

    for (Joint* joint : _breakable) {
        b2Joint* j = joint->_joint;
        if (!j || _lastInverseStep == 0) continue;
        float force = j->GetReactionForce(_lastInverseStep).Length();
        float torque = std::abs(j->GetReactionTorque(_lastInverseStep));
        if (force > joint->_breakForce || torque > joint->_breakTorque) _breaking.push_back(joint);
    }
    for (Joint* joint : _breaking) {
        joint->Break();
        _brokenJoints.emplace_back(joint);
    }
    _breaking.clear();

    SortBodiesByDepth();
    for (Rigidbody* body : _bodies) {
        body->WriteToTransform();
        if (body->_movingPosition || body->_movingRotation) body->FinishMoves();
    }

    if (stepSeconds > 0) StepTriggerWorlds(stepSeconds);
}

b2Vec2 PhysicsWorld::ChooseFrameVelocity(b2World& world, bool awakeOnly) {
    // Below this a step's travel stays well inside Box2D's margin around each shape.
    constexpr float kSlowest = 2.0f;
    if (!_movingFrame) return b2Vec2_zero;
    auto median = [&](auto component) {
        _medianScratch.clear();
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody && b->IsEnabled() && (b->IsAwake() || !awakeOnly))
                _medianScratch.push_back(component(b->GetLinearVelocity()));
        if (_medianScratch.empty()) return 0.0f;
        auto middle = _medianScratch.begin() + _medianScratch.size() / 2;
        std::nth_element(_medianScratch.begin(), middle, _medianScratch.end());
        return *middle;
    };
    b2Vec2 velocity(median([](const b2Vec2& v) { return v.x; }), median([](const b2Vec2& v) { return v.y; }));
    return velocity.LengthSquared() < kSlowest * kSlowest ? b2Vec2_zero : velocity;
}

void PhysicsWorld::EnterFrame(b2World& world, b2Vec2 u) {
    _stepOffset = u;
    _anchorPoses.clear();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        const bool anchor = IsAnchor(b);
        if (anchor || !b->IsEnabled()) {
            // Moved back after the step: the origin's shift moves every body.
            _anchorPoses.push_back({b, b->GetPosition(), b->GetAngle()});
            // One with no shapes and no joints meets nothing: it may rest (and sleep) meanwhile.
            if (anchor && b->IsEnabled() && (b->GetFixtureList() || b->GetJointList()))
                b->SetLinearVelocity(-u);
            continue;
        }
        if (b->GetType() == b2_staticBody) continue;
        b->SetLinearVelocity(b->GetLinearVelocity() - u);
        // Box2D's drag slows the velocity it sees; the frame's own speed is slowed by a force.
        if (b->GetType() == b2_dynamicBody && b->GetLinearDamping() > 0)
            b->ApplyForceToCenter(-(b->GetMass() * b->GetLinearDamping()) * u, false);
    }
}

void PhysicsWorld::LeaveFrame(b2World& world, b2Vec2 u, float stepSeconds) {
    world.ShiftOrigin(-stepSeconds * u);
    for (const AnchorPose& pose : _anchorPoses) {
        b2Body* b = pose.body;
        if (b->GetPosition() != pose.position || b->GetAngle() != pose.angle)
            b->SetTransform(pose.position, pose.angle);
        if (IsAnchor(b)) b->SetLinearVelocity(b2Vec2_zero);
    }
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && !IsAnchor(b))
            b->SetLinearVelocity(b->GetLinearVelocity() + u);
    _stepOffset = b2Vec2_zero;
}

void PhysicsWorld::StepTriggerWorlds(float stepSeconds) {
    // Their touches are updated where the last step left them, as Box2D does for the others,
    // then the areas move on to the poses this step left.
    for (Collider* c : _apartHosted) c->FollowInTriggerWorld(_lastInverseStep);
    for (auto& world : _triggerWorlds) {
        if (!world || world->GetBodyCount() == 0) continue;
        // Resting areas count: a crowd moving among many still areas is not framed.
        const b2Vec2 u = ChooseFrameVelocity(*world, false);
        const bool framed = u != b2Vec2_zero;
        if (framed) EnterFrame(*world, u);
        world->Step(stepSeconds, 1, 1);
        if (framed) LeaveFrame(*world, u, stepSeconds);
    }
}

void PhysicsWorld::DispatchBreaks() {
    std::swap(_brokenJoints, _brokenDispatch);
    for (Ref<Joint>& ref : _brokenDispatch) {
        Joint* joint = ref.get();
        if (!joint) continue;
        SceneObject* object = joint->sceneObject();
        std::vector<Ref<Component>> components;
        for (auto& c : object->components()) components.emplace_back(c.get());
        for (Ref<Component>& component : components) {
            Component* c = component.get();
            auto* listener = dynamic_cast<JointBreakListener*>(c);
            if (!listener || !ref || !c->isActiveAndEnabled()) continue;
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
    if (!_brokenJoints.empty()) DispatchBreaks();
    _contacts->Dispatch();
}

}  // namespace engine
