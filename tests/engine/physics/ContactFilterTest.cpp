// The contact filter's quick test on the shapes' filter bits, and listeners that hear no stay
// calls.

#include "PhysicsTestKit.h"
#include "engine/scene/Objects.h"

namespace engine::physics_test {
namespace {

using ContactFilterTest = PhysicsTest;
using Lines = std::vector<std::string>;

// A dynamic box at `x`, with a contact log.
ContactLog* Part(const std::string& name, float x) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().set_position({x, 0});
    o->AddComponent<Rigidbody>();
    o->AddComponent<BoxCollider>();
    return o->AddComponent<ContactLog>();
}

TEST_F(ContactFilterTest, LayersSharingTheLastFilterBitAreStillToldApart) {
    Physics::set_gravity({0, 0});
    struct Case {
        int a, b;
        bool ignored;
    };
    const Case cases[] = {{16, 20, true}, {16, 17, false}, {3, 21, true}, {3, 22, false}, {15, 31, true}};
    Physics::IgnoreLayerCollision(16, 20, true);
    Physics::IgnoreLayerCollision(3, 21, true);
    Physics::IgnoreLayerCollision(15, 31, true);
    float x = 0;
    std::vector<ContactLog*> logs;
    for (const Case& c : cases) {
        ContactLog* a = Part("a", x);
        ContactLog* b = Part("b", x + 0.5f);
        a->sceneObject()->set_layer(c.a);
        b->sceneObject()->set_layer(c.b);
        logs.push_back(a);
        x += 10;
    }
    harness.Step(1);
    for (size_t i = 0; i < logs.size(); ++i)
        EXPECT_EQ(logs[i]->Count("enter b"), cases[i].ignored ? 0 : 1)
            << "layers " << cases[i].a << " and " << cases[i].b;
}

// Hears enter and exit only.
class EnterExitLog : public ContactLog {
public:
    bool hearsStay() const override { return false; }
};

TEST_F(ContactFilterTest, AListenerThatHearsNoStayGetsNoneWhileTheOtherSideStillDoes) {
    // A ball landing on the ground, and a box floating in a trigger area without gravity.
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "collision");
        SceneObject* quiet;
        SceneObject* loud;
        if (!trigger) {
            quiet = Make("quiet", {0, -0.5f}, Kind::NoBody);
            quiet->GetComponent<BoxCollider>()->set_size({10, 1});
            loud = Make<CircleCollider>("loud", {0, 0.6f});
        } else {
            quiet = Make("quiet", {20, 0}, Kind::Kinematic, true);
            loud = Make("loud", {20.2f, 0});
            loud->GetComponent<Rigidbody>()->set_gravityScale(0);
        }
        auto* quietLog = quiet->AddComponent<EnterExitLog>();
        auto* loudLog = loud->AddComponent<ContactLog>();
        const std::string prefix = trigger ? "trigger-" : "";
        harness.StepUntil([&] { return loudLog->Count(prefix + "stay quiet") == 2; }, 120);
        EXPECT_EQ(quietLog->calls, (Lines{prefix + "enter loud"}));
        EXPECT_EQ(loudLog->calls,
                  (Lines{prefix + "enter quiet", prefix + "stay quiet", prefix + "stay quiet"}));
        // Without the loud side's listener the touch goes quiet; a listener that hears stays
        // coming later hears them again.
        DestroyImmediate(loudLog);
        harness.Step(2);
        EXPECT_EQ(quietLog->calls.size(), 1u);
        auto* late = loud->AddComponent<ContactLog>();
        harness.Step(1);
        EXPECT_EQ(late->calls, (Lines{prefix + "stay quiet"}));
        loud->GetComponent<Rigidbody>()->set_position({-30, 30});
        harness.Step(1);
        EXPECT_EQ(quietLog->calls, (Lines{prefix + "enter loud", prefix + "exit loud"}));
    }
}

}  // namespace
}  // namespace engine::physics_test
