// Layers named by the physics settings, and trigger areas on child objects of moving bodies
// meeting each other: the chain's joint points are such areas.

#include "PhysicsTestKit.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"

namespace engine::physics_test {
namespace {

using SensorTest = PhysicsTest;
using Lines = std::vector<std::string>;

TEST_F(SensorTest, SettingsNameLayersBeforeTheirPairsAreRead) {
    struct ResetNames {
        ~ResetNames() {
            Layers::SetName(8, "");
            Layers::SetName(9, "");
        }
    } resetNames;
    auto settings = Assets::Get<PhysicsSettings>("physics/NamedLayers");
    ASSERT_TRUE(settings);
    Physics::ApplySettings(*settings);
    EXPECT_EQ(Layers::NameToLayer("Limbs"), 8);
    EXPECT_EQ(Layers::NameToLayer("Points"), 9);
    EXPECT_EQ(Layers::LayerToName(0), "Default") << "an empty entry keeps the name";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_EQ(harness.log().Count("unknown layer"), 0);
}

// Two falling bodies, each with a small trigger area on a child object; the areas meet.
TEST_F(SensorTest, TriggerAreasOnChildrenOfMovingBodiesReachBothChildren) {
    Physics::set_gravity({0, 0});
    SceneObject* upper = Make("upper", {0, 2});
    SceneObject* lower = Make("lower", {0, -2});
    auto area = [](SceneObject* body, const char* name, float dy) {
        SceneObject* o = SceneObject::Create(name, &body->transform());
        o->transform().set_localPosition({0, dy, 0});
        auto* c = o->AddComponent<CircleCollider>();
        c->set_radius(0.2f);
        c->set_isTrigger(true);
        return o->AddComponent<ContactLog>();
    };
    ContactLog* foot = area(upper, "foot", -0.8f);
    ContactLog* hand = area(lower, "hand", 0.8f);
    ContactLog* upperLog = upper->AddComponent<ContactLog>();
    upper->GetComponent<Rigidbody>()->set_velocity({0, -3});
    harness.StepUntil([&] { return !foot->calls.empty(); }, 120);
    ASSERT_EQ(foot->Changes(), (Lines{"trigger-enter hand"}));
    EXPECT_EQ(hand->Changes(), (Lines{"trigger-enter foot"}));
    EXPECT_EQ(upperLog->Count("trigger-enter hand"), 1) << "the body's own object hears it too";
    EXPECT_EQ(upperLog->Count("trigger-enter lower"), 0);
}

}  // namespace
}  // namespace engine::physics_test
