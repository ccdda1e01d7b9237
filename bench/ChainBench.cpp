// The chain's fixed step against plain Box2D: falling chains of 25 to 200 ragdoll characters
// (the game's templates: 7 bodies, 6 hinges inside, 4 joint points each, one hinge between
// neighbours), one iteration = the line-up and the physics step with its contact calls. Two
// Box2D copies of the same bodies, shapes, joints and layer filter with the same step and
// iterations: the earlier one with the joint points' areas on their limbs in the one world, at
// rest; and the like-with-like one, the areas on carriers in the same trigger worlds as the
// layer's, stepped at rest or in the same moving frame, with a contact listener. The engine's
// side also reports its physics phases in microseconds a step (PhysicsPhases.h).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "PhysicsPhases.h"
#include "chain/MVLegacyCharacterMotor.h"
#include "chain/MVVelocityAdjuster.h"
#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "chain/PeltoPoint.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/physics/AreaWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MovingFrame.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "stage/MVMainSceneUtility.h"
#include "support/Harness.h"

namespace {

using namespace morvella;
constexpr float kStep = 1.0f / 60.0f;
const char* const kKinds[] = {"Farmer", "Maid", "Guard", "Sumo", "Businessman", "Schoolgirl"};

PeltoPoint* PointNamed(PeltoCharacter* c, const char* name) {
    for (const auto& p : c->points())
        if (p && p->sceneObject()->name() == name) return p.get();
    return nullptr;
}

/// A standing chain of `n` characters from the game's templates, head at the bottom, each
/// character's left foot joined to the right hand of the one below, handed to the manager.
MorvellaManager* BuildChain(int n) {
    MVRuntimeData::Initialize();
    MVRuntimeData::set_CanAdjustPosition(true);
    MVRuntimeData::set_CanChangeUnderside(true);
    engine::SceneObject* m = engine::SceneObject::Create("Manager");
    auto* manager = m->AddComponent<MorvellaManager>();
    manager->set_usePositionAdjustment(true);
    auto& adjuster = manager->positionAdjuster();
    adjuster.set_forceCoef(40);
    adjuster.set_distance(4);
    std::vector<PeltoCharacter*> chain;
    for (int k = 0; k < n; ++k) {
        auto tpl =
            engine::Assets::Get<engine::Template>(std::string("templates/characters/") + kKinds[k % 6]);
        engine::SceneObject* o = engine::Instantiate(tpl, {0, 2.7f * k, 0}, 0);
        auto* c = o->GetComponent<PeltoCharacter>();
        c->IterateRb2ds([](engine::Rigidbody& b) { b.set_linearDrag(0.8f); });
        chain.push_back(c);
    }
    for (int k = 1; k < n; ++k)
        PointNamed(chain[k], "FootL")->connectPeltoPoint(PointNamed(chain[k - 1], "HandR"));
    for (int k = 0; k < n; ++k) {
        const bool end = k == 0 || k == n - 1;
        chain[k]->SetState(end ? PeltoCharacter::State::SingleConnection
                               : PeltoCharacter::State::DoubleConnection);
        manager->AddPeltoCharacter(chain[k]);
        if (k == 0) manager->OnConnectPeltoPoints();
    }
    manager->OnConnectPeltoPoints();
    manager->ChooseUnderside();
    return manager;
}

/// The same bodies, shapes, joints and layer filter in a world of its own.
void CopyFixture(b2Fixture* f, b2Body* to) {
    b2FixtureDef fd;
    fd.shape = f->GetShape();
    fd.density = f->GetDensity();
    fd.friction = f->GetFriction();
    fd.restitution = f->GetRestitution();
    fd.isSensor = f->IsSensor();
    // The engine keeps each shape's layer bits in its filter data.
    fd.filter = f->GetFilterData();
    to->CreateFixture(&fd);
}

/// A trigger layers' area as a Box2D sensor.
void CopyArea(const engine::AreaFixture& f, b2Body* to) {
    b2FixtureDef fd;
    fd.shape = f.shape;
    fd.density = 0;
    fd.isSensor = true;
    fd.filter = f.filter;
    to->CreateFixture(&fd);
}

void CopyWorld(engine::PhysicsWorld& physics, b2World& to) {
    b2World& from = physics.b2world();
    std::unordered_map<b2Body*, b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        b2Body* copy = to.CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) CopyFixture(f, copy);
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
        bodies[b] = copy;
    }
    // The trigger layers' areas, which the engine keeps in a world of their own, go onto the
    // bodies they follow, as plain Box2D would have them (their carriers stand at those bodies).
    for (engine::AreaWorld* triggers : physics.triggerWorlds())
        for (engine::AreaBody* host = triggers->GetBodyList(); host; host = host->next)
            for (engine::AreaFixture* f = host->fixtures; f; f = f->next) {
                engine::Rigidbody* owner = f->collider ? f->collider->attachedRigidbody() : nullptr;
                b2Body* target = owner && owner->b2body() ? bodies[owner->b2body()] : nullptr;
                if (!target) {
                    b2BodyDef def;
                    def.position = host->GetPosition();
                    def.angle = host->GetAngle();
                    target = to.CreateBody(&def);
                }
                CopyArea(*f, target);
            }
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_revoluteJoint) continue;
        auto* r = static_cast<b2RevoluteJoint*>(j);
        b2RevoluteJointDef def;
        def.bodyA = bodies[r->GetBodyA()];
        def.bodyB = bodies[r->GetBodyB()];
        def.localAnchorA = r->GetLocalAnchorA();
        def.localAnchorB = r->GetLocalAnchorB();
        def.referenceAngle = r->GetReferenceAngle();
        def.enableLimit = r->IsLimitEnabled();
        def.lowerAngle = r->GetLowerLimit();
        def.upperAngle = r->GetUpperLimit();
        def.collideConnected = r->GetCollideConnected();
        to.CreateJoint(&def);
    }
}

void SetCounters(benchmark::State& state, b2World& world) {
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["joints"] = world.GetJointCount();
    state.counters["contacts"] = world.GetContactCount();
}

/// Counts Box2D's contact reports, as little as a listener can do.
struct CountingListener final : b2ContactListener {
    long begins = 0, ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

/// The layer's worlds copied as they stand: the main world's bodies, shapes and hinges, and
/// each trigger world with its carriers, each carrier following the copied body its area
/// belongs to by velocity, as the layer moves them.
struct LikeCopy {
    struct Carrier {
        b2Body* body;
        b2Body* target;  // null: stays where it is
        b2Transform local;
    };
    std::unique_ptr<b2World> main;
    std::vector<std::unique_ptr<b2World>> triggers;
    std::vector<Carrier> carriers;
    CountingListener listener;
    engine::MovingFrame frame;  // one for every world, as the layer has
};

b2Body* CopyBody(b2Body* b, b2World& to, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.allowSleep = b->IsSleepingAllowed();
    def.awake = b->IsAwake();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.enabled = b->IsEnabled();
    def.userData = b->GetUserData();  // the owner, so that the moving frame knows anchors
    b2Body* copy = to.CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) CopyFixture(f, copy);
    if (type == b2_dynamicBody) {
        b2MassData mass;
        b->GetMassData(&mass);
        copy->SetMassData(&mass);
    }
    return copy;
}

void CopyLikeWithLike(engine::PhysicsWorld& physics, LikeCopy& to, bool moving) {
    b2World& from = physics.b2world();
    to.main = std::make_unique<b2World>(from.GetGravity());
    to.main->SetContactListener(&to.listener);
    std::unordered_map<b2Body*, b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        const auto* owner = reinterpret_cast<const engine::Rigidbody*>(b->GetUserData().pointer);
        // The layer's anchors stand as kinematic bodies while its frame is on.
        const bool anchor = b->GetType() == b2_kinematicBody && physics.movingFrame() &&
                            (!owner || owner->bodyType() == engine::RigidbodyType::Static);
        bodies[b] = CopyBody(b, *to.main, anchor ? b2_staticBody : b->GetType());
    }
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_revoluteJoint) continue;
        auto* r = static_cast<b2RevoluteJoint*>(j);
        b2RevoluteJointDef def;
        def.bodyA = bodies[r->GetBodyA()];
        def.bodyB = bodies[r->GetBodyB()];
        def.localAnchorA = r->GetLocalAnchorA();
        def.localAnchorB = r->GetLocalAnchorB();
        def.referenceAngle = r->GetReferenceAngle();
        def.enableLimit = r->IsLimitEnabled();
        def.lowerAngle = r->GetLowerLimit();
        def.upperAngle = r->GetUpperLimit();
        def.collideConnected = r->GetCollideConnected();
        to.main->CreateJoint(&def);
    }
    // Plain Box2D keeps the areas on weightless dynamic carriers in worlds of their own.
    for (engine::AreaWorld* triggers : physics.triggerWorlds()) {
        auto world = std::make_unique<b2World>(b2Vec2(0, 0));
        world->SetContinuousPhysics(false);
        world->SetContactListener(&to.listener);
        for (engine::AreaBody* host = triggers->GetBodyList(); host; host = host->next) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = host->GetPosition();
            def.angle = host->GetAngle();
            def.linearVelocity = host->GetLinearVelocity();
            def.angularVelocity = host->GetAngularVelocity();
            def.gravityScale = 0;
            def.allowSleep = host->allowSleep;
            def.awake = host->IsAwake();
            def.fixedRotation = true;
            def.enabled = host->IsEnabled();
            b2Body* carrier = world->CreateBody(&def);
            for (engine::AreaFixture* f = host->fixtures; f; f = f->next) CopyArea(*f, carrier);
            engine::AreaFixture* f = host->fixtures;
            engine::Collider* collider = f ? f->collider : nullptr;
            engine::Rigidbody* owner = collider ? collider->attachedRigidbody() : nullptr;
            b2Body* target = owner && owner->b2body() ? bodies[owner->b2body()] : nullptr;
            const b2Transform local =
                target ? b2MulT(target->GetTransform(), host->GetTransform()) : b2Transform();
            to.carriers.push_back({carrier, target, local});
        }
        to.triggers.push_back(std::move(world));
    }
    to.frame.Switch(moving, *to.main);
}

/// The layer's chain step: the line-up, then the physics step and its contact calls. Out of
/// line, as StepLikeWithLike, so that an instruction count can take the two apart
/// (`valgrind --tool=callgrind --toggle-collect='*StepLayer*'`).
[[gnu::noinline]] void StepLayer(MorvellaManager* manager, engine::PhysicsWorld& world) {
    manager->positionAdjuster().Apply(kStep);
    world.FixedStep(kStep);
    world.AfterFixedStep();
}

/// The step as the layer takes it: the main world (in its frame), then the carriers follow
/// their bodies by velocity and each trigger world steps with one iteration in its own frame.
[[gnu::noinline]] void StepCopiedAreas(LikeCopy& copy);

[[gnu::noinline]] void StepLikeWithLike(LikeCopy& copy, int velocityIterations, int positionIterations) {
    const b2Vec2 u = copy.frame.ChooseVelocity(*copy.main, true);
    const bool framed = u != b2Vec2_zero;
    if (framed) copy.frame.Enter(*copy.main, u);
    copy.main->Step(kStep, velocityIterations, positionIterations);
    if (framed) copy.frame.Leave(*copy.main, u, kStep);
    StepCopiedAreas(copy);
}

/// The trigger worlds' part of the copy's step (its own function for instruction counts).
void StepCopiedAreas(LikeCopy& copy) {
    for (const LikeCopy::Carrier& c : copy.carriers) {
        if (!c.target) continue;
        const b2Transform xf = b2Mul(c.target->GetTransform(), c.local);
        const b2Vec2 travel = xf.p - c.body->GetPosition();
        const float turn = xf.q.GetAngle() - c.body->GetAngle();
        if (travel.LengthSquared() > 1.0f || std::fabs(turn) > 0.5f) {
            c.body->SetTransform(xf.p, xf.q.GetAngle());
            c.body->SetLinearVelocity({0, 0});
            c.body->SetAngularVelocity(0);
        } else {
            c.body->SetLinearVelocity((1.0f / kStep) * travel);
            c.body->SetAngularVelocity((1.0f / kStep) * turn);
        }
        c.body->SetAwake(true);
    }
    for (auto& world : copy.triggers) {
        if (world->GetBodyCount() == 0) continue;
        const b2Vec2 w = copy.frame.ChooseVelocity(*world, false);
        const bool wFramed = w != b2Vec2_zero;
        if (wFramed) copy.frame.Enter(*world, w);
        world->Step(kStep, 1, 1);
        if (wFramed) copy.frame.Leave(*world, w, kStep);
    }
}

// One fixed step of the chain: the line-up, then the physics step and its contact calls.
void BM_ChainStep(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    morvella::testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    MorvellaManager* manager = BuildChain(static_cast<int>(state.range(0)));
    harness.Step(1);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    for (int i = 0; i < 10; ++i) StepLayer(manager, world);
    bench::StartPhysicsPhases(world);
    for (auto _ : state) StepLayer(manager, world);
    SetCounters(state, world.b2world());
    bench::ReportPhysicsPhases(state, world);
}
BENCHMARK(BM_ChainStep)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same fixed step with the player's controls on, 100 characters: every component's fixed
// step (the line-up, the motor with a steering request each step and the boost running, the
// velocity adjuster), then the physics step and its contact calls.
void BM_ChainStepControlled(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    morvella::testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
    auto world = engine::Assets::Get<MVWorldSettings>("settings/world/WorldSettings");
    MVMainSceneUtility::set_stageWorldSettingsSource([world] { return world; });
    MorvellaManager* manager = BuildChain(static_cast<int>(state.range(0)));
    MVRuntimeData::set_CanControlPlayer(true);
    MVRuntimeData::set_CanAdjustFallingVelocity(true);
    auto* adjuster = engine::SceneObject::Create("Controls")->AddComponent<MVVelocityAdjuster>();
    adjuster->set_sbm(manager);
    auto* motor = engine::SceneObject::Create("Motor")->AddComponent<MVLegacyCharacterMotor>();
    motor->set_velocityAdjuster(adjuster);
    harness.Step(1);
    engine::FrameClock& clock = harness.engine().clock();
    engine::ObjectStore& objects = harness.engine().objects();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    int side = 1;
    auto step = [&] {
        if (side > 0)
            motor->MoveRight();
        else
            motor->MoveLeft();
        side = -side;
        motor->ThrustDown();
        clock.inFixedStep = true;
        objects.RunFixedUpdate();
        clock.inFixedStep = false;
        physics.FixedStep(kStep);
        physics.AfterFixedStep();
    };
    for (int i = 0; i < 10; ++i) step();
    bench::StartPhysicsPhases(physics);
    for (auto _ : state) step();
    SetCounters(state, physics.b2world());
    bench::ReportPhysicsPhases(state, physics);
    MVMainSceneUtility::set_stageWorldSettingsSource({});
    MVGameSettings::set_main(nullptr);
}
BENCHMARK(BM_ChainStepControlled)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same bodies and joints straight on Box2D, same step and iterations.
void BM_ChainStepBox2D(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    morvella::testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    BuildChain(static_cast<int>(state.range(0)));
    harness.Step(1);
    engine::PhysicsWorld& layer = engine::PhysicsWorld::Get();
    b2World world(layer.b2world().GetGravity());
    CopyWorld(layer, world);
    const int velocityIterations = engine::Physics::velocityIterations();
    const int positionIterations = engine::Physics::positionIterations();
    for (int i = 0; i < 10; ++i) world.Step(kStep, velocityIterations, positionIterations);
    for (auto _ : state) world.Step(kStep, velocityIterations, positionIterations);
    SetCounters(state, world);
}
BENCHMARK(BM_ChainStepBox2D)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

// Like with like, N characters, F = 0 at rest, 1 in the moving frame: the layer's step with
// its frame switched to F, and the plain-Box2D copy of the layer's worlds stepped the same way.
void BM_ChainStepLayer(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    morvella::testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    MorvellaManager* manager = BuildChain(static_cast<int>(state.range(0)));
    harness.Step(1);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    world.set_movingFrame(state.range(1) != 0);
    for (int i = 0; i < 10; ++i) StepLayer(manager, world);
    bench::StartPhysicsPhases(world);
    for (auto _ : state) StepLayer(manager, world);
    SetCounters(state, world.b2world());
    int areaContacts = 0;
    for (engine::AreaWorld* triggers : world.triggerWorlds()) areaContacts += triggers->GetContactCount();
    state.counters["areaContacts"] = areaContacts;
    bench::ReportPhysicsPhases(state, world);
}

void BM_ChainStepBox2DLike(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    morvella::testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    MorvellaManager* manager = BuildChain(static_cast<int>(state.range(0)));
    harness.Step(1);
    engine::PhysicsWorld& layer = engine::PhysicsWorld::Get();
    // The copy is taken where the layer's own benchmark starts timing.
    layer.set_movingFrame(state.range(1) != 0);
    for (int i = 0; i < 10; ++i) StepLayer(manager, layer);
    LikeCopy copy;
    CopyLikeWithLike(layer, copy, state.range(1) != 0);
    const int velocityIterations = engine::Physics::velocityIterations();
    const int positionIterations = engine::Physics::positionIterations();
    for (auto _ : state) StepLikeWithLike(copy, velocityIterations, positionIterations);
    SetCounters(state, *copy.main);
    int areaContacts = 0;
    for (auto& triggers : copy.triggers) areaContacts += triggers->GetContactCount();
    state.counters["areaContacts"] = areaContacts;
    state.counters["triggerWorlds"] = static_cast<double>(copy.triggers.size());
    state.counters["reports"] = static_cast<double>(copy.listener.begins + copy.listener.ends);
}

void LikeArgs(benchmark::internal::Benchmark* b) {
    for (int frame : {0, 1})
        for (int n : {25, 50, 100, 200}) b->Args({n, frame});
    b->Unit(benchmark::kMicrosecond)->Iterations(600);
}
BENCHMARK(BM_ChainStepLayer)->Apply(LikeArgs);
BENCHMARK(BM_ChainStepBox2DLike)->Apply(LikeArgs);

}  // namespace
