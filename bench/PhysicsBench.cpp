// The physics layer's cost against plain Box2D: a chain of 100 ragdolls (6 bodies and 5 hinges
// each, 99 hinges between them and one to a kinematic anchor) falling at 5 m/s, stepped once per
// iteration (the layer: step and contact calls, with its phases as counters), the same bodies,
// shapes and joints in both.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "PhysicsPhases.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace {

constexpr int kRagdolls = 100;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kFallSpeed = 5.0f;
constexpr float kDrag = 9.81f / kFallSpeed;  // the drag that makes 5 m/s the chain's falling speed
constexpr float kSpacing = 2.5f;             // from one torso to the next, downwards: foot meets head

// One part of a ragdoll, relative to its torso.
struct Part {
    b2Vec2 offset;
    b2Vec2 size;  // box size; x = radius for the head's circle
    bool circle;
    b2Vec2 jointAtTorso;  // the hinge, in the torso's frame
};

const Part kParts[] = {
    {{0, 0.8f}, {0.25f, 0}, true, {0, 0.5f}},                 // head
    {{-0.75f, 0.35f}, {0.8f, 0.2f}, false, {-0.35f, 0.35f}},  // arms
    {{0.75f, 0.35f}, {0.8f, 0.2f}, false, {0.35f, 0.35f}},
    {{-0.18f, -1.0f}, {0.25f, 0.9f}, false, {-0.18f, -0.5f}},  // legs
    {{0.18f, -1.0f}, {0.25f, 0.9f}, false, {0.18f, -0.5f}},
};
const b2Vec2 kTorsoSize{0.6f, 1.0f};
// The left foot of one ragdoll holds the head top of the next.
const b2Vec2 kFootInLeg{0, -0.45f};
const b2Vec2 kHeadTop{0, 0.25f};

b2Vec2 Torso(int i) {
    return {0, -kSpacing * static_cast<float>(i)};
}

// Through the physics layer: scene objects with bodies, colliders and hinges.
void BM_PhysicsChainLayer(benchmark::State& state) {
    using namespace engine;
    Log::SetEnabled(false);
    morvella::testing::Harness harness;
    auto addBody = [](SceneObject* o) {
        auto* body = o->AddComponent<Rigidbody>();
        body->set_useAutoMass(true);
        body->set_sleepingAllowed(false);
        body->set_linearDrag(kDrag);
        return body;
    };
    SceneObject* anchor = SceneObject::Create("anchor");
    anchor->transform().set_position({0, 1.05f});
    auto* anchorBody = anchor->AddComponent<Rigidbody>();
    anchorBody->set_bodyType(RigidbodyType::Kinematic);
    anchorBody->set_velocity({0, -kFallSpeed});
    Rigidbody* previousFoot = anchorBody;
    Vector2 previousAnchor{0, 0};
    for (int i = 0; i < kRagdolls; ++i) {
        SceneObject* torso = SceneObject::Create("ragdoll");
        torso->transform().set_position({Torso(i).x, Torso(i).y});
        auto* torsoBody = addBody(torso);
        torso->AddComponent<BoxCollider>()->set_size({kTorsoSize.x, kTorsoSize.y});
        for (int p = 0; p < 5; ++p) {
            const Part& part = kParts[p];
            SceneObject* limb = SceneObject::Create("part", &torso->transform());
            limb->transform().set_localPosition({part.offset.x, part.offset.y, 0});
            addBody(limb);
            if (part.circle)
                limb->AddComponent<CircleCollider>()->set_radius(part.size.x);
            else
                limb->AddComponent<BoxCollider>()->set_size({part.size.x, part.size.y});
            auto* hinge = limb->AddComponent<HingeJoint>();
            hinge->set_autoConfigureConnectedAnchor(false);
            hinge->set_anchor({part.jointAtTorso.x - part.offset.x, part.jointAtTorso.y - part.offset.y});
            hinge->set_connectedAnchor({part.jointAtTorso.x, part.jointAtTorso.y});
            hinge->set_connectedBody(torsoBody);
            if (p == 0) {
                auto* link = limb->AddComponent<HingeJoint>();
                link->set_autoConfigureConnectedAnchor(false);
                link->set_anchor({kHeadTop.x, kHeadTop.y});
                link->set_connectedAnchor(previousAnchor);
                link->set_connectedBody(previousFoot);
            }
            if (p == 3) {
                previousFoot = limb->GetComponent<Rigidbody>();
                previousAnchor = {kFootInLeg.x, kFootInLeg.y};
            }
        }
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    for (int i = 0; i < 10; ++i) {
        world.FixedStep(kStep);
        world.AfterFixedStep();
    }
    morvella::bench::StartPhysicsPhases(world);
    for (auto _ : state) {
        world.FixedStep(kStep);
        world.AfterFixedStep();
    }
    morvella::bench::ReportPhysicsPhases(state, world);
    state.counters["bodies"] = world.b2world().GetBodyCount();
    state.counters["joints"] = world.b2world().GetJointCount();
    state.counters["contacts"] = world.b2world().GetContactCount();
}
// Both run the same 2,000 steps (33 s of fall), so they cover the same states.
BENCHMARK(BM_PhysicsChainLayer)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The same chain straight on Box2D.
void BM_PhysicsChainBox2D(benchmark::State& state) {
    b2World world({0, -9.81f});
    auto addBody = [&](b2Vec2 position, b2BodyType type = b2_dynamicBody) {
        b2BodyDef def;
        def.type = type;
        def.position = position;
        def.angularDamping = 0.05f;  // the layer's default
        def.linearDamping = kDrag;
        def.allowSleep = false;
        return world.CreateBody(&def);
    };
    auto addBox = [](b2Body* body, b2Vec2 size) {
        b2PolygonShape box;
        box.SetAsBox(size.x / 2, size.y / 2);
        b2FixtureDef def;
        def.shape = &box;
        def.density = 1;
        def.friction = 0.4f;
        body->CreateFixture(&def);
    };
    auto hinge = [&](b2Body* a, b2Vec2 localA, b2Body* b, b2Vec2 localB) {
        b2RevoluteJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = localA;
        def.localAnchorB = localB;
        def.referenceAngle = b->GetAngle() - a->GetAngle();
        world.CreateJoint(&def);
    };
    b2BodyDef groundDef;  // the layer keeps one for joints to the world
    world.CreateBody(&groundDef);
    b2Body* anchor = addBody({0, 1.05f}, b2_kinematicBody);
    anchor->SetLinearVelocity({0, -kFallSpeed});
    b2Body* previousFoot = anchor;
    b2Vec2 previousAnchor(0, 0);
    for (int i = 0; i < kRagdolls; ++i) {
        b2Body* torso = addBody(Torso(i));
        addBox(torso, kTorsoSize);
        for (int p = 0; p < 5; ++p) {
            const Part& part = kParts[p];
            b2Body* limb = addBody(Torso(i) + part.offset);
            if (part.circle) {
                b2CircleShape circle;
                circle.m_radius = part.size.x;
                b2FixtureDef def;
                def.shape = &circle;
                def.density = 1;
                def.friction = 0.4f;
                limb->CreateFixture(&def);
            } else {
                addBox(limb, part.size);
            }
            hinge(limb, part.jointAtTorso - part.offset, torso, part.jointAtTorso);
            if (p == 0) hinge(limb, kHeadTop, previousFoot, previousAnchor);
            if (p == 3) {
                previousFoot = limb;
                previousAnchor = kFootInLeg;
            }
        }
    }
    for (int i = 0; i < 10; ++i) world.Step(kStep, 8, 3);
    for (auto _ : state) world.Step(kStep, 8, 3);
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["joints"] = world.GetJointCount();
    state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_PhysicsChainBox2D)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
