// Node-graph objects: their registration in the transform map, the contact relay of the
// detectors and collider module, and the kinematic object's move.

#include <gtest/gtest.h>

#include <vector>

#include "NodeGraphTestKit.h"
#include "chain/nodegraph/MVCollisionDetector.h"
#include "chain/nodegraph/MVGameObjectColliderModule.h"
#include "chain/nodegraph/MVGameObjectImageModule.h"
#include "chain/nodegraph/MVKinematicObject.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"

namespace morvella::nodegraph_test {
namespace {

using engine::SceneObject;
using engine::Vector2;

/// A node-graph object answering a given collider list.
class StubObject : public MVCollisionObject {
public:
    // A test that needs colliders fills this before the step in which the object starts, since
    // that is when its transforms enter the map.
    std::vector<engine::Collider*> colliders;
    std::vector<engine::Collider*> GetColliders() override { return colliders; }
};

// Objects enter the transform map when they start, which happens in a harness step, so the tests
// create, step and only then look up. The contact relay builds on that map: a detector passes a
// contact to its collider module, and the module calls its listeners with the detector's label and
// the mapped object on the other side. The kinematic and sprite tests stand apart and check
// movement by velocity and the tinting of a ragdoll.
class NodeGraphObjectTest : public NodeGraphTest {
protected:
    // An absent entry and an entry whose owner is dead both come back as null, because found is
    // used only when TryGetValue succeeds.
    static MVGameObjectBase* Lookup(SceneObject* o) {
        MVGameObjectBase* found = nullptr;
        return TransformToMVGameObjectMap::TryGetValue(&o->transform(), found) ? found : nullptr;
    }
};

TEST_F(NodeGraphObjectTest, TheFirstToStartOwnsATransform) {
    SceneObject* shared = SceneObject::Create("Shared");
    auto* collider = shared->AddComponent<engine::CircleCollider>();
    auto* first = SceneObject::Create("First")->AddComponent<StubObject>();
    first->colliders = {collider};
    // First must start before Second exists, as the order of starting decides who owns the shared
    // transform.
    harness.Step(1);
    auto* second = SceneObject::Create("Second")->AddComponent<StubObject>();
    second->colliders = {collider};
    auto* lonely = SceneObject::Create("Lonely")->AddComponent<StubObject>();
    EXPECT_EQ(Lookup(second->sceneObject()), nullptr) << "not started yet";
    harness.Step(1);
    // Second lists the same collider but does not displace a living owner. It still gets the entry
    // for its own transform.
    EXPECT_EQ(Lookup(shared), first);
    EXPECT_EQ(Lookup(first->sceneObject()), first);
    EXPECT_EQ(Lookup(second->sceneObject()), second);
    EXPECT_EQ(Lookup(lonely->sceneObject()), lonely) << "no colliders: only its own transform";

    // A dead owner reads absent and the next registration takes its place.
    engine::DestroyImmediate(first->sceneObject());
    EXPECT_EQ(Lookup(shared), nullptr);
    auto* third = SceneObject::Create("Third")->AddComponent<StubObject>();
    third->colliders = {collider};
    harness.Step(1);
    EXPECT_EQ(Lookup(shared), third);

    // A map component waking empties the map.
    SceneObject::Create("Map2")->AddComponent<TransformToMVGameObjectMap>();
    EXPECT_EQ(Lookup(shared), nullptr);
    EXPECT_EQ(Lookup(third->sceneObject()), nullptr);
}

// Uses a bare harness instead of the fixture, so that no map component is set up beforehand.
TEST(NodeGraphMapTest, TheMapExistsEmptyWithoutAMapComponent) {
    testing::Harness harness;
    SceneObject* o = SceneObject::Create("Object");
    MVGameObjectBase* found = nullptr;
    EXPECT_FALSE(TransformToMVGameObjectMap::TryGetValue(&o->transform(), found));
    auto* object = o->AddComponent<StubObject>();
    harness.Step(1);
    EXPECT_TRUE(TransformToMVGameObjectMap::TryGetValue(&o->transform(), found));
    EXPECT_EQ(found, object);
    // A null transform is a valid question with the answer false.
    EXPECT_FALSE(TransformToMVGameObjectMap::TryGetValue(nullptr, found));
}

TEST_F(NodeGraphObjectTest, DetectorsRelayBeginsAndEntriesOfMappedObjects) {
    struct Heard {
        MVCollisionType type;
        MVGameObjectBase* other;
        bool trigger;
    };
    std::vector<Heard> heard;
    // The receiver: a body with a detector labelled Negative and a trigger area beside it.
    SceneObject* receiver = SceneObject::Create("Receiver");
    // A kinematic body is not moved by the hits it takes, so the receiver stays under the falling
    // visitors.
    receiver->AddComponent<engine::Rigidbody>()->set_bodyType(engine::RigidbodyType::Kinematic);
    receiver->AddComponent<engine::BoxCollider>()->set_size({2, 2});
    SceneObject* area = SceneObject::Create("Area", &receiver->transform());
    // The area has neither a rigidbody nor a detector of its own; its contacts must arrive through
    // the detector on the receiver.
    area->transform().set_localPosition({10, 0, 0});
    auto* areaCollider = area->AddComponent<engine::BoxCollider>();
    areaCollider->set_size({2, 2});
    areaCollider->set_isTrigger(true);
    auto* module = receiver->AddComponent<MVGameObjectColliderModule>();
    auto* detector = receiver->AddComponent<MVCollisionDetector>();
    detector->set_colliderMod(module);
    detector->set_collisionType(MVCollisionType::Negative);
    harness.Step(1);

    // Visitors falling onto the body and into the area: mapped (a ragdoll) or not.
    auto visitor = [&](Vector2 at) {
        SceneObject* v = SceneObject::Create("Visitor");
        v->transform().set_position({at.x, at.y, 0});
        v->AddComponent<engine::Rigidbody>()->set_velocity({0, -10});
        v->AddComponent<engine::CircleCollider>()->set_radius(0.3f);
        return v;
    };
    // The boxes reach 1 to each side of their centres: the body covers x from -1 to 1 and the area
    // from 9 to 11. The plain visitors at 0.8 and 10.8 therefore meet them beside the ragdolls,
    // and only the map tells the two kinds apart.
    Ragdoll mapped = Spawn({0, 3}, 1);
    mapped.go->GetMainRigidbody()->set_velocity({0, -10});
    SceneObject* unmapped = visitor({0.8f, 3});
    Ragdoll mappedIn = Spawn({10, 3}, 2);
    mappedIn.go->GetMainRigidbody()->set_velocity({0, -10});
    SceneObject* unmappedIn = visitor({10.8f, 3});
    (void)unmapped;
    (void)unmappedIn;

    // At speed 10 and 1/60 s a step, a plain visitor falls about 0.83 in five steps. That is short
    // of the 1.7 between its lower edge at 2.7 and the box's top at 1, so it has not landed when
    // the listeners are added.
    harness.Step(5);  // no listener yet: nothing to hear, nothing raised
    int once =
        module->AddCollisionListener([&](MVCollisionType t, const engine::Collision&, MVGameObjectBase* o) {
            heard.push_back({t, o, false});
        });
    module->AddCollisionListener([&](MVCollisionType t, const engine::Collision&, MVGameObjectBase* o) {
        heard.push_back({t, o, false});
    });
    module->AddTriggerListener([&](MVCollisionType t, engine::Collider*, MVGameObjectBase* o) {
        heard.push_back({t, o, true});
    });
    // Removal goes by the number AddCollisionListener returned. With the listener added next, two
    // remain, which makes the number of heard collisions even.
    module->RemoveCollisionListener(once);
    module->AddCollisionListener([&](MVCollisionType t, const engine::Collision&, MVGameObjectBase* o) {
        heard.push_back({t, o, false});
    });
    harness.Step(60);
    int collisions = 0, triggers = 0;
    for (const Heard& h : heard) {
        EXPECT_EQ(h.type, MVCollisionType::Negative);
        if (h.trigger) {
            ++triggers;
            // The plain visitor enters the area too; had its contact been relayed, this comparison
            // would fail.
            EXPECT_EQ(h.other, mappedIn.go);
        } else {
            ++collisions;
            EXPECT_EQ(h.other, mapped.go);
        }
    }
    EXPECT_GT(triggers, 0);
    EXPECT_GT(collisions, 0);
    EXPECT_EQ(collisions % 2, 0) << "each begin heard by both remaining listeners";

    // A module without listeners raises nothing; the calls are safe.
    auto* silent = SceneObject::Create("Silent")->AddComponent<MVGameObjectColliderModule>();
    // Called directly, without a detector in between, to reach the module while its listener list
    // is empty.
    silent->DoTrigger(MVCollisionType::Positive, areaCollider, mapped.go);
}

TEST_F(NodeGraphObjectTest, AKinematicObjectMovesByItsVelocityWhateverGravityDoes) {
    // Gravity has to be on, or the object with autoMove off would not fall and the two cases could
    // not be compared in this way.
    engine::Physics::set_gravity({0, -9.81f});
    auto tpl = engine::Assets::Get<engine::Template>("templates/nodegraph/KinematicObject");
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "autoMove on" : "autoMove off");
        SceneObject* o = engine::Instantiate(tpl, {0, 0, 0}, 0);
        auto* k = o->GetComponent<MVKinematicObject>();
        // Set before the first step, so that all 60 steps run in the chosen mode.
        k->set_autoMove(on);
        harness.Step(60);
        // Sixty steps make one second. Moving at 4 units a second ends at -4, while a free fall
        // from rest covers about 4.9, so the bound of -4.5 below separates the two.
        const float y = k->GetMainRigidbody()->position().y;
        if (on)
            EXPECT_NEAR(y, -4.0f, 1e-3f) << "60 steps of 1/60 s at (0, -4)";
        else
            EXPECT_LT(y, -4.5f) << "physics alone: it falls";
        engine::DestroyImmediate(o);
    }
}

TEST_F(NodeGraphObjectTest, TheSpriteModuleTintsEverySpritePresentOverItsArt) {
    Ragdoll x = Spawn({0, 0}, 1);
    // The colours are recorded before any tint, as the later checks compare against the untouched
    // art.
    std::vector<std::pair<engine::SpriteRenderer*, engine::Color>> art;
    for (auto* sprite : x.object->GetComponentsInChildren<engine::SpriteRenderer>())
        art.emplace_back(sprite, sprite->color());
    // The module must cope with a sprite that has been destroyed and still tint the others.
    engine::DestroyImmediate(x.object->transform().Find("Head")->sceneObject());
    // The head's renderer no longer exists, so its pointer has to leave the list before the loops
    // use it. Index 1 relies on the head's sprite being second in the child order.
    art.erase(art.begin() + 1);  // the head's
    x.go->GetImageModule()->SetColorAll({0.5f, 0.5f, 0.5f, 1});
    for (auto [sprite, base] : art) {
        SCOPED_TRACE(sprite->sceneObject()->name());
        // Sprites named Tip are found among the children but are not tinted by the module, so they
        // must keep a colour other than the grey.
        const bool listed = sprite->sceneObject()->name() != "Tip";
        // The tint multiplies each channel: a base red of 0.8 becomes 0.4. Alpha is unchanged
        // because the tint's alpha is 1.
        const engine::Color grey{base.r * 0.5f, base.g * 0.5f, base.b * 0.5f, base.a};
        EXPECT_EQ(sprite->color() == grey, listed);
    }
    // White restores the art only if the tint is applied to the stored base colour; applied to the
    // current colour it would leave the grey in place.
    x.go->GetImageModule()->SetColorAll({1, 1, 1, 1});
    for (auto [sprite, base] : art) EXPECT_EQ(sprite->color(), base) << "white gives the art back";
}

}  // namespace
}  // namespace morvella::nodegraph_test
