// A half turn about y: the mirror image, colliders included.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace engine {
namespace {

using morvella::testing::Harness;

// A box at offset 2 from a body at x = 10 is turned, and overlap queries show whether physics has
// it where the transform says. The box reaches 0.25 from its centre, so the places probed do not
// overlap.
TEST(HalfTurnTest, TurningAboutYMirrorsPointsAndColliders) {
    Harness harness;
    Physics::set_gravity({0, 0});
    SceneObject* o = SceneObject::Create("turned");
    o->transform().set_position({10, 0});
    o->AddComponent<Rigidbody>()->set_bodyType(RigidbodyType::Kinematic);
    auto* box = o->AddComponent<BoxCollider>();
    box->set_size({0.5f, 0.5f});
    box->set_offset({2, 0});

    // (0, 180, 30): turned 30 degrees in the plane, then about y.
    o->transform().SetLocalEulerAnglesAndScale({0, 180, 30}, {1, 1, 1});
    // The queries follow a step each time, so that the collider has taken up the new placement.
    harness.Step(1);
    const float c = std::cos(30 * kDeg2Rad), s = std::sin(30 * kDeg2Rad);
    Vector3 p = o->transform().TransformPoint({2, 0, 0});
    // 30 degrees in the plane takes (2, 0) to about (1.73, 1), and the half turn about y negates
    // x: the point is near (8.27, 1).
    EXPECT_NEAR(p.x, 10 - 2 * c, 1e-4f);
    EXPECT_NEAR(p.y, 2 * s, 1e-4f) << "the turn about y comes after the one about z";
    EXPECT_EQ(Physics::OverlapPoint({p.x, p.y}), box);
    EXPECT_EQ(Physics::OverlapPoint({10 + 2 * c, 2 * s}), nullptr);
    // The half turn is stored as a mirrored x scale with the angle negated. (2, 0) mirrored is
    // (-2, 0), and turned by -30 degrees it is (-1.73, 1), the same place.
    EXPECT_EQ(o->transform().localScale(), Vector3(-1, 1, 1));
    EXPECT_FLOAT_EQ(o->transform().localRotation(), -30);

    // y = 0 keeps the scale as given, mirror included.
    o->transform().SetLocalEulerAnglesAndScale({0, 0, 30}, {-1, 1, 1});
    harness.Step(1);
    // Here the angle keeps its sign, so the mirrored point lands below the body, near (8.27, -1).
    EXPECT_EQ(Physics::OverlapPoint({10 - 2 * c, -2 * s}), box);
    // Turned back.
    o->transform().SetLocalEulerAnglesAndScale({0, 0, 0}, {1, 1, 1});
    harness.Step(1);
    EXPECT_EQ(Physics::OverlapPoint({12, 0}), box);
}

}  // namespace
}  // namespace engine
