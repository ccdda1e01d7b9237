// The change count and the cached world values: every change of a transform or of any of its
// ancestors shows in the count, and nothing cached outlives it (drawing bounds, visibility and
// the physics bodies' sync read the cache).

#include <gtest/gtest.h>

#include <functional>

#include "../render/RenderTestSupport.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace engine {
namespace {

using morvella::testing::Harness;

// Compares part by part with a tolerance, since the two sides are worked out along different paths
// and may round differently.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

/// grand -> parent -> child, and `other`, a root elsewhere; every one turned and scaled.
struct Chain {
    // Members are initialised in the order they are declared, so each parent must stand above the
    // object created under it. Reordering these lines would use a pointer that is not set yet.
    SceneObject* grand = SceneObject::Create("grand");
    SceneObject* parent = SceneObject::Create("parent", &grand->transform());
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    SceneObject* other = SceneObject::Create("other");
    Chain() {
        // Unequal scales and turns at each level make a skipped ancestor show in the result. As
        // built, the child's summed rotation is 30 - 50 + 10 = -10, and its multiplied scale is (2
        // * 1 * 0.5, 1 * 3 * 0.5, 1 * 1 * 2) = (1, 1.5, 2).
        grand->transform().SetLocalEulerAnglesAndScale({0, 0, 30}, {2, 1, 1});
        grand->transform().set_localPosition({1, 2, 3});
        parent->transform().SetLocalEulerAnglesAndScale({0, 0, -50}, {1, 3, 1});
        parent->transform().set_localPosition({0.5f, -1, 0});
        child->transform().SetLocalEulerAnglesAndScale({0, 0, 10}, {0.5f, 0.5f, 2});
        child->transform().set_localPosition({2, 1, 0});
        other->transform().set_position({-7, 4, 1});
        other->transform().set_rotation(80);
    }
};

TEST(TransformChangeTest, EveryChangeOfTheTransformOrAnAncestorRenewsItsWorldValues) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
        // False only for re-parenting that keeps the world placement. The count must change there
        // too, because the chain of ancestors is a different one even though the probe stays put.
        bool moves = true;  // the child's world placement changes too
    };
    const Case cases[] = {
        {"grandparent moved",
         [](Chain& c) {
             c.grand->transform().set_localPosition({4, -3, 1});
         }},
        {"grandparent turned", [](Chain& c) { c.grand->transform().Rotate(25); }},
        {"grandparent scaled",
         [](Chain& c) {
             c.grand->transform().set_localScale({1, -2, 1});
         }},
        {"grandparent mirrored",
         [](Chain& c) {
             // Only the half turn about y is new here. The z angle and the scale are the ones the
             // chain was built with.
             c.grand->transform().SetLocalEulerAnglesAndScale({0, 180, 30}, {2, 1, 1});
         }},
        {"parent placed in the world",
         [](Chain& c) {
             c.parent->transform().set_position({9, 9, 0});
         }},
        {"parent turned in the world", [](Chain& c) { c.parent->transform().set_rotation(-120); }},
        {"parent moved and turned at once",
         [](Chain& c) {
             c.parent->transform().SetPositionAndRotation({-2, 5, 0}, 45);
         }},
        {"parent translated",
         [](Chain& c) {
             c.parent->transform().Translate({0, 3, 0});
         }},
        {"child moved locally and turned",
         [](Chain& c) {
             c.child->transform().SetLocalPositionAndRotation({-1, 0, 0}, 90);
         }},
        {"parent re-parented, world kept",
         [](Chain& c) { c.parent->transform().SetParent(&c.other->transform()); }, false},
        {"parent re-parented, local kept",
         [](Chain& c) { c.parent->transform().SetParent(&c.other->transform(), false); }},
        {"parent made a root, local kept", [](Chain& c) { c.parent->transform().SetParent(nullptr, false); }},
        {"child moved under another parent",
         [](Chain& c) { c.child->transform().SetParent(&c.other->transform(), false); }},
    };
    // A fresh engine and chain for each case keep one change from adding to the next.
    for (const Case& k : cases) {
        Harness harness;
        Chain c;
        Transform& t = c.child->transform();
        // Lies off the child's origin, so turning or scaling shows in where it lands. The child's
        // position alone would miss a change of its own rotation.
        const Vector3 probe{1.5f, -0.5f, 0.25f};
        // Worked out and cached before the change.
        t.localToWorld();
        const Vector3 pointBefore = t.TransformPoint(probe);
        const std::uint64_t count = t.changeCount();
        k.change(c);
        // Only a difference is asked for. By how much one change raises the count is left open.
        EXPECT_NE(t.changeCount(), count) << k.what;
        const Vector3 walked = t.TransformPoint(probe);  // through the parents, never cached
        if (k.moves) {
            // The distance is far above the 1e-4 tolerance used below, so a stale matrix, which
            // would still give the old point, cannot pass as equal to the new one.
            EXPECT_GT((walked - pointBefore).magnitude(), 0.1f) << k.what << ": the probe moved";
        }
        ExpectNear(t.localToWorld().Apply(probe), walked, k.what);
        ExpectNear(t.position(), t.TransformPoint({}), k.what);
        float rotation = 0;
        Vector3 scale{1, 1, 1};
        // Starts at the child itself and goes up to the root, adding angles and multiplying
        // scales. The sum is compared as it is, without wrapping it into one turn, so rotation()
        // has to add up in the same way.
        for (const Transform* up = &t; up; up = up->parent()) {
            rotation += up->localRotation();
            scale = Vector3::Scale(scale, up->localScale());
        }
        EXPECT_NEAR(t.rotation(), rotation, 1e-3f) << k.what;
        ExpectNear(t.lossyScale(), scale, k.what);
    }
}

TEST(TransformChangeTest, SettingWhatIsThereIsNoChangeAndSiblingsAreUntouched) {
    Harness harness;
    Chain c;
    SceneObject* sibling = SceneObject::Create("sibling", &c.parent->transform());
    Transform& t = c.child->transform();
    const std::uint64_t count = t.changeCount(), siblingCount = sibling->transform().changeCount();
    const std::uint64_t grandCount = c.grand->transform().changeCount();
    // Values set again must leave the count alone, or whatever compares counts would redo its work
    // for nothing. The child's count is enough to check all five calls, because a change of its
    // parent would show in it as well.
    t.set_localPosition(t.localPosition());
    t.set_localRotation(t.localRotation());
    t.set_localScale(t.localScale());
    c.parent->transform().SetLocalPositionAndRotation(c.parent->transform().localPosition(),
                                                      c.parent->transform().localRotation());
    // The parent is already under this object, so this too must be recognised as no change.
    c.parent->transform().SetParent(&c.grand->transform());
    EXPECT_EQ(t.changeCount(), count) << "values set again as they are";
    // The child was at (2, 1, 0), so this is a real change. It also leaves the zeros that the
    // negative zero further down is compared with.
    t.set_localPosition({0, 0, 0});
    EXPECT_NE(t.changeCount(), count);
    EXPECT_EQ(sibling->transform().changeCount(), siblingCount) << "a sibling's change is not ours";
    EXPECT_EQ(c.grand->transform().changeCount(), grandCount) << "nor a parent's";
    // -0 for +0 is a change: the bits differ.
    const std::uint64_t zero = t.changeCount();
    // The two zeros are equal under ==, so a setter comparing floats by value would take this for
    // no change.
    t.set_localPosition({-0.0f, 0, 0});
    EXPECT_NE(t.changeCount(), zero);
}

TEST(TransformChangeTest, BodiesFollowParentsThatGameCodeMoves) {
    // A body under an object without one, then under a moved object it was given to: each
    // step must see the ancestors' changes, however the transform itself stayed put.
    Harness harness;
    // Without gravity, any movement of the body comes from the moves listed below.
    Physics::set_gravity({0, 0});
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* other = SceneObject::Create("other");
    other->transform().set_position({0, -20, 0});
    SceneObject* body = SceneObject::Create("body", &holder->transform());
    body->transform().set_localPosition({1, 0, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->set_bodyType(RigidbodyType::Kinematic);
    body->AddComponent<BoxCollider>();
    // The body takes part in steps before the first move, so the table tests how it follows later
    // changes and not how it was first placed.
    harness.Step(2);
    struct Move {
        const char* what;
        std::function<void()> move;
        Vector2 expected;
    };
    // The moves build on each other, so their order matters. With the body at local (1, 0), moving
    // the holder to (5, 0) gives (6, 0), turning it by 90 swings the offset to (0, 1) and gives
    // (5, 1), and scaling by 3 stretches it to (0, 3) and gives (5, 3).
    const Move moves[] = {
        {"holder moved",
         [&] {
             holder->transform().set_position({5, 0, 0});
         },
         {6, 0}},
        {"holder turned", [&] { holder->transform().set_rotation(90); }, {5, 1}},
        {"holder scaled",
         [&] {
             holder->transform().set_localScale({3, 3, 1});
         },
         {5, 3}},
        {"body given to another, local kept",
         [&] { body->transform().SetParent(&other->transform(), false); },
         {1, -20}},
        {"its new parent moved",
         [&] {
             // The new parent goes from y -20 to -10 and is neither turned nor scaled, so the kept
             // local (1, 0) ends at (1, -10). The body's own local values are not touched by this
             // move.
             other->transform().Translate({0, 10, 0});
         },
         {1, -10}},
    };
    for (const Move& m : moves) {
        m.move();
        harness.Step(1);
        EXPECT_NEAR(rb->position().x, m.expected.x, 1e-4f) << m.what;
        EXPECT_NEAR(rb->position().y, m.expected.y, 1e-4f) << m.what;
        // The expected point is the centre of the box. Asking for it shows that the collider moved
        // along in the physics world, not just the position the body reports.
        EXPECT_EQ(Physics::OverlapPoint(m.expected), body->GetComponent<Collider>()) << m.what;
    }
}

TEST(TransformChangeTest, ThePhysicsWriteBackRenewsTheBodyAndEverythingBelowIt) {
    // A falling ragdoll-like pair, root body and a body under it, each with a drawn child.
    Harness harness;
    Physics::set_gravity({0, -10});
    SceneObject* root = SceneObject::Create("root");
    root->AddComponent<Rigidbody>();
    root->AddComponent<BoxCollider>();
    SceneObject* limb = SceneObject::Create("limb", &root->transform());
    limb->transform().set_localPosition({0, -3, 0});  // clear of the root's box
    // The spin makes limbPart, half a unit off the limb's centre, swing around it, so the written
    // rotation has to reach the children as well as the position.
    limb->AddComponent<Rigidbody>()->set_angularVelocity(90);
    limb->AddComponent<CircleCollider>();
    SceneObject* rootPart = SceneObject::Create("rootPart", &root->transform());
    rootPart->transform().set_localPosition({0.5f, 0.5f, 0});
    SceneObject* limbPart = SceneObject::Create("limbPart", &limb->transform());
    limbPart->transform().set_localPosition({0.5f, 0, 0});
    // Gets the pair moving before the first values are recorded, so each pass of the loop compares
    // two steps of a fall already under way.
    harness.Step(1);
    for (int frame = 0; frame < 5; ++frame) {
        // Cache every world value, then let the step write the bodies back.
        Transform* all[] = {&root->transform(), &limb->transform(), &rootPart->transform(),
                            &limbPart->transform()};
        std::uint64_t counts[4];
        Vector3 positions[4];
        for (int i = 0; i < 4; ++i) {
            // Filling the cache here is what gives the test its force: a matrix worked out for the
            // first time after the step could not be stale.
            all[i]->localToWorld();
            counts[i] = all[i]->changeCount();
            positions[i] = all[i]->position();
        }
        harness.Step(1);
        for (int i = 0; i < 4; ++i) {
            // rootPart and limbPart have no body of their own, so their counts can change only
            // through the bodies above them.
            EXPECT_NE(all[i]->changeCount(), counts[i])
                << all[i]->sceneObject()->name() << " frame " << frame;
            EXPECT_GT((all[i]->position() - positions[i]).magnitude(), 0.0f)
                << all[i]->sceneObject()->name() << " moved";
            ExpectNear(all[i]->localToWorld().Apply({0.25f, 0.25f, 0}),
                       all[i]->TransformPoint({0.25f, 0.25f, 0}), "cached against walked");
        }
        // The limb hangs under another falling body. Writing back the root carries the limb's
        // transform along, so the limb's own placement must be settled against the root's new one,
        // or it would fall twice as far as its body.
        const Vector2 limbBody = limb->GetComponent<Rigidbody>()->position();
        EXPECT_NEAR(limb->transform().position().x, limbBody.x, 1e-4f);
        EXPECT_NEAR(limb->transform().position().y, limbBody.y, 1e-4f);
    }
}

using TransformDrawTest = testing::RenderTest;

TEST_F(TransformDrawTest, ASpriteUnderAMovedParentIsDrawnAndSeenWhereItIsNow) {
    MakeCamera();  // sees x -5..5, y -10..10, 10 pixels a unit
    SceneObject* holder = SceneObject::Create("holder");
    // One unit wide, so it covers ten pixels, from 45 to 55 across while it sits at the origin in
    // the middle of the picture.
    SpriteRenderer* box = MakeBox("box", {0, 0, 0}, {1, 1}, Color::white());
    box->transform().SetParent(&holder->transform(), false);
    harness.Step(1);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(Pixel(50, 100), testing::Rgb(255, 255, 255));
    // Only the parent moves. Three units are thirty pixels, which takes the box's centre from 50
    // to 80.
    holder->transform().set_position({3, 0, 0});
    harness.Step(1);
    EXPECT_EQ(Pixel(50, 100), testing::Rgb(0, 0, 0)) << "drawn where the parent took it";
    EXPECT_EQ(Pixel(80, 100), testing::Rgb(255, 255, 255));
    // Half the size leaves about 77.5 to 82.5 covered, so pixel 76, inside the full-sized box
    // before, must now be dark while the centre stays lit.
    holder->transform().set_localScale({0.5f, 0.5f, 1});
    harness.Step(1);
    EXPECT_EQ(Pixel(76, 100), testing::Rgb(0, 0, 0)) << "and as small as its parent made it";
    EXPECT_EQ(Pixel(80, 100), testing::Rgb(255, 255, 255));
    // x 20 is far beyond the right edge of the view at 5. Culling by the old bounds would still
    // report the box as visible.
    holder->transform().set_position({20, 0, 0});
    harness.Step(1);
    EXPECT_FALSE(box->isVisible()) << "its bounds went with it";
}

}  // namespace
}  // namespace engine
