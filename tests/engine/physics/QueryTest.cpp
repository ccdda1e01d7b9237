// Overlap queries and ray casts with layer masks, mirrored colliders, and the debug drawing.

#include <algorithm>

#include "PhysicsTestKit.h"
#include "engine/scene/Objects.h"

namespace engine::physics_test {
namespace {

using Names = std::vector<std::string>;

// Keeps the order it is given, so comparing the result with a Names list checks the order of a
// query's answers as well as their members.
Names NamesOf(const std::vector<Collider*>& colliders) {
    Names out;
    for (Collider* c : colliders) out.push_back(NameOf(c));
    return out;
}

// Along the x axis: a box on layer 8, a circle on layer 9, a trigger on layer 8.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        // Without gravity the dynamic circle stays at x 3, which the distances expected below
        // depend on.
        Physics::set_gravity({0, 0});
        Make("box", {0, 0}, Kind::Static)->set_layer(8);
        Make<CircleCollider>("circle", {3, 0}, Kind::Dynamic)->set_layer(9);
        Make("trigger", {6, 0}, Kind::NoBody, true)->set_layer(8);
    }
    // A mask has one bit per layer number: layer 8 is 1 << 8 = 256 and layer 9 is 1 << 9 = 512.
    const std::uint32_t kEight = 1u << 8, kNine = 1u << 9;
};

// Each row puts one question to both forms of a query, the one that returns a list and the one
// that returns a single collider. The single answer must be the first name of the expected list,
// or null when that list is empty.
TEST_F(QueryTest, OverlapsFindWhatTheyTouchInTheMaskedLayers) {
    struct Row {
        const char* name;
        std::function<std::vector<Collider*>()> all;
        std::function<Collider*()> first;
        Names expected;
    };
    const Row rows[] = {
        {"point in the box",
         [] {
             return Physics::OverlapPointAll({0.4f, 0.4f});
         },
         [] {
             return Physics::OverlapPoint({0.4f, 0.4f});
         },
         {"box"}},
        {"point between",
         [] {
             // The box ends at x 0.5 and the circle begins at 2.5, so 1.5 lies in the gap between
             // them.
             return Physics::OverlapPointAll({1.5f, 0});
         },
         [] {
             return Physics::OverlapPoint({1.5f, 0});
         },
         {}},
        {"circle over box and circle",
         [] {
             // Radius 1.1 around x 1.5 covers 0.4 to 2.6, which reaches just 0.1 into the box on
             // one side and 0.1 into the circle on the other.
             return Physics::OverlapCircleAll({1.5f, 0}, 1.1f);
         },
         [] {
             return Physics::OverlapCircle({1.5f, 0}, 1.1f);
         },
         {"box", "circle"}},
        {"circle, layer 9 only",
         [this] {
             return Physics::OverlapCircleAll({1.5f, 0}, 1.1f, kNine);
         },
         [this] {
             return Physics::OverlapCircle({1.5f, 0}, 1.1f, kNine);
         },
         {"circle"}},
        {"box over all three",
         [] {
             return Physics::OverlapBoxAll({3, 0}, {7, 0.2f});
         },
         [] {
             return Physics::OverlapBox({3, 0}, {7, 0.2f});
         },
         {"box", "circle", "trigger"}},
        {"box, layer 8",
         [this] {
             // The angle has to be given, here as 0, because the mask comes after it.
             return Physics::OverlapBoxAll({3, 0}, {7, 0.2f}, 0, kEight);
         },
         [this] {
             return Physics::OverlapBox({3, 0}, {7, 0.2f}, 0, kEight);
         },
         {"box", "trigger"}},
        {"turned box misses",
         [] {
             // Unturned, the 2.6 side would lie along x and reach both neighbours. Turned by 90,
             // only the 0.2 side lies along x, and the area stays inside the gap from 0.5 to 2.5.
             return Physics::OverlapBoxAll({1.5f, 0}, {2.6f, 0.2f}, 90);
         },
         [] {
             return Physics::OverlapBox({1.5f, 0}, {2.6f, 0.2f}, 90);
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NamesOf(row.all()), row.expected);
        Collider* first = row.first();
        // NameOf turns a null collider into the text "null", so a query that finds nothing can be
        // compared without a separate branch.
        EXPECT_EQ(NameOf(first), row.expected.empty() ? "null" : row.expected.front());
    }
    // Switched off only after the table, whose rows expect the trigger to be found. The same area
    // now yields just the two solid shapes.
    Physics::set_queriesHitTriggers(false);
    EXPECT_EQ(NamesOf(Physics::OverlapBoxAll({3, 0}, {7, 0.2f})), (Names{"box", "circle"}));
}

TEST_F(QueryTest, RayCastsReportNearestFirstWithHandlesAndSurfaceData) {
    // The direction is deliberately not of unit length. The box's near face is at x -0.5, so the
    // distance must be 4.5 in world units and not 2.25 multiples of the direction.
    RaycastHit hit = Physics::Raycast({-5, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit.collider), "box");
    EXPECT_EQ(hit.sceneObject, hit.collider->sceneObject());
    EXPECT_EQ(hit.rigidbody, hit.collider->attachedRigidbody());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);

    // The mask lets the ray pass the box on layer 8. The circle's near edge is at 3 - 0.5 = 2.5,
    // which is 7.5 from the start.
    RaycastHit masked = Physics::Raycast({-5, 0}, {1, 0}, 100, kNine);
    EXPECT_EQ(NameOf(masked.collider), "circle");
    EXPECT_NEAR(masked.distance, 7.5f, 1e-4f);
    // A ray of length 4 ends at x -1, short of the box's face at -0.5.
    EXPECT_FALSE(Physics::Raycast({-5, 0}, {1, 0}, 4));
    EXPECT_FALSE(Physics::Raycast({-5, 0}, {0, 0})) << "no direction: a point test, and nothing is there";

    std::vector<Collider*> order;
    // The hits are not sorted here, so the nearest-first order has to come from RaycastAll itself.
    for (const RaycastHit& h : Physics::RaycastAll({-5, 0}, {1, 0})) order.push_back(h.collider);
    EXPECT_EQ(NamesOf(order), (Names{"box", "circle", "trigger"}));
    Physics::set_queriesHitTriggers(false);
    EXPECT_EQ(Physics::RaycastAll({-5, 0}, {1, 0}).size(), 2u);
}

TEST_F(QueryTest, ZeroDirectionCastsTestTheOriginAndDepthRangesFilterByObjectZ) {
    // The box stands at z 0, the circle is moved to z 5, the trigger to z -0.5.
    engine::FindObject("circle")->transform().set_position({3, 0, 5});
    engine::FindObject("trigger")->transform().set_position({6, 0, -0.5f});
    // Takes in the box at z 0 and the trigger at z -0.5, and leaves out the circle at z 5.
    const DepthRange nearPlane{-1, 1};
    struct Row {
        const char* name;
        Vector2 origin;
        Vector2 direction;
        DepthRange depth;
        Names expected;
    };
    // An empty depth range still finds the circle at z 5, so the default does not filter these
    // objects out. The last row shows that both ends are inclusive: 0 to 5 keeps the box at 0 and
    // the circle at 5, but drops the trigger at -0.5.
    const Row rows[] = {
        {"inside the box", {0.2f, 0.1f}, {0, 0}, {}, {"box"}},
        {"inside the circle", {3, 0}, {0, 0}, {}, {"circle"}},
        {"between them", {1.5f, 0}, {0, 0}, {}, {}},
        {"circle out of depth", {3, 0}, {0, 0}, nearPlane, {}},
        {"trigger in depth", {6, 0}, {0, 0}, nearPlane, {"trigger"}},
        {"ray in depth passes the circle", {-5, 0}, {1, 0}, nearPlane, {"box", "trigger"}},
        {"ray at the circle's depth only", {-5, 0}, {1, 0}, {4, 6}, {"circle"}},
        {"ends of the band count", {-5, 0}, {1, 0}, {0, 5}, {"box", "circle"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Collider*> found;
        for (const RaycastHit& h : Physics::RaycastAll(row.origin, row.direction, 100, kAllLayers, row.depth))
            found.push_back(h.collider);
        EXPECT_EQ(NamesOf(found), row.expected);
        RaycastHit first = Physics::Raycast(row.origin, row.direction, 100, kAllLayers, row.depth);
        EXPECT_EQ(NameOf(first.collider), row.expected.empty() ? "null" : row.expected.front());
        // A cast without direction crosses no surface, so it reports its own origin, distance 0
        // and a zero normal. The check for a hit must come first, because first.collider is
        // dereferenced below.
        if (row.direction == Vector2{} && first) {
            EXPECT_EQ(first.point, row.origin);
            EXPECT_EQ(first.distance, 0);
            EXPECT_EQ(first.normal, Vector2{});
            EXPECT_EQ(first.rigidbody, first.collider->attachedRigidbody());
        }
        // A zero-direction cast and a point overlap must agree, in depth filtering too.
        if (row.direction == Vector2{}) {
            EXPECT_EQ(NamesOf(Physics::OverlapPointAll(row.origin, kAllLayers, row.depth)), row.expected);
        }
    }
    EXPECT_FALSE(Physics::Raycast({0, 0}, {0, 0}, 10, kNine)) << "the mask still holds";
}

TEST_F(QueryTest, MirroredObjectsMirrorTheirColliders) {
    // Each shape sits 2 m right of its object's origin; the object is flipped at x = 20.
    struct Row {
        const char* name;
        std::function<void(SceneObject*)> add;
    };
    // Box, circle and capsule are shifted by their offset. The polygon carries the shift in its
    // points, which surround x 2.
    const Row rows[] = {
        {"box",
         [](SceneObject* o) {
             o->AddComponent<BoxCollider>()->set_offset({2, 0});
         }},
        {"circle",
         [](SceneObject* o) {
             o->AddComponent<CircleCollider>()->set_offset({2, 0});
         }},
        {"capsule",
         [](SceneObject* o) {
             o->AddComponent<CapsuleCollider>()->set_offset({2, 0});
         }},
        {"polygon",
         [](SceneObject* o) {
             o->AddComponent<PolygonCollider>()->set_points({{1.7f, -0.3f}, {2.3f, -0.3f}, {2, 0.4f}});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject* o = SceneObject::Create("flipped");
        o->transform().set_position({20, 0});
        o->transform().set_localScale({-1, 1, 1});  // how this engine turns an object about y
        o->AddComponent<Rigidbody>()->set_bodyType(RigidbodyType::Kinematic);
        row.add(o);
        // A local x of 2 scaled by -1 lands at 20 - 2 = 18, and the unmirrored place at 22 must be
        // empty.
        EXPECT_EQ(Physics::OverlapPoint({18, 0}), o->GetComponent<Collider>());
        EXPECT_EQ(Physics::OverlapPoint({22, 0}), nullptr);
        o->transform().set_localScale({1, 1, 1});  // flipped back at run time
        harness.Step(1);
        EXPECT_EQ(Physics::OverlapPoint({22, 0}), o->GetComponent<Collider>());
        EXPECT_EQ(Physics::OverlapPoint({18, 0}), nullptr);
        // Removed at once, because the next row puts its object in the same place and queries the
        // same points.
        DestroyImmediate(o);
    }
    // An edge has no inside: find it with a ray.
    SceneObject* wall = SceneObject::Create("wall");
    wall->transform().set_position({20, 0});
    wall->transform().set_localScale({-1, 1, 1});
    wall->AddComponent<EdgeCollider>()->set_points({{2, -1}, {2, 1}});
    // The mirrored edge stands at x 18, 2 to the left of the ray's start. The ray to the right
    // passes x 22, where the edge would be if it were not mirrored.
    EXPECT_NEAR(Physics::Raycast({20, 0}, {-1, 0}, 5).distance, 2, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({20, 0}, {1, 0}, 5));
}

TEST_F(QueryTest, DegenerateShapesAreLeftOutWithOneWarning) {
    // Box2D would quietly put a 2 m box in place of an outline with no area.
    SceneObject* flat = Make("flat", {20, 0}, Kind::Static);
    auto* box = flat->GetComponent<BoxCollider>();
    box->set_size({0, 0});
    box->set_size({2, 0});
    // The point lies inside a 2 m box centred on the object, so finding nothing shows that no such
    // box took the flat outline's place. Two bad sizes in a row give one warning, and a valid size
    // brings the collider back.
    EXPECT_EQ(Physics::OverlapPoint({20.5f, 0.5f}), nullptr);
    EXPECT_EQ(harness.log().Count("no area"), 1);
    box->set_size({2, 2});
    EXPECT_EQ(Physics::OverlapPoint({20.5f, 0.5f}), box);

    // A concave outline becomes its hull.
    SceneObject* notch = Make<PolygonCollider>("notch", {30, 0}, Kind::Static);
    notch->GetComponent<PolygonCollider>()->set_points({{-1, -1}, {1, -1}, {1, 1}, {0, 0}, {-1, 1}});
    EXPECT_TRUE(harness.log().Contains("not convex"));
    // Local point (0, 0.5) lies in the notch above the corner at (0, 0), outside the outline as
    // given but inside its hull.
    EXPECT_EQ(Physics::OverlapPoint({30, 0.5f}), notch->GetComponent<Collider>());
}

// Counts what it is asked to draw.
class CountingDraw : public PhysicsDebugDraw {
public:
    int polygons = 0, circles = 0, segments = 0;
    // The comparison adds 1 or 0, so only outlines with four corners are counted.
    void DrawPolygon(std::span<const Vector2> points, Color) override { polygons += points.size() == 4; }
    void DrawCircle(Vector2, float, Color) override { ++circles; }
    void DrawSegment(Vector2, Vector2, Color) override { ++segments; }
};

TEST_F(QueryTest, DebugDrawingIsOffByDefaultAndShowsShapesAndJoints) {
    EXPECT_FALSE(Physics::debugDrawEnabled());
    SceneObject* arm = Make("arm", {10, 0});
    arm->AddComponent<HingeJoint>();
    CountingDraw draw;
    // Draws although debugDrawEnabled is false, since the call is made directly with a drawer of
    // its own.
    Physics::DrawDebug(draw);
    EXPECT_EQ(draw.polygons, 3) << "the box, the trigger and the arm";
    EXPECT_GE(draw.circles, 1) << "the circle";
    EXPECT_GE(draw.segments, 1) << "the hinge";
}

}  // namespace
}  // namespace engine::physics_test
