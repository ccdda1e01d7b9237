// The swipe-drawn line: points only beyond 0.1 apart, the line renderer following, and the
// edge collider taking the points in the object's local space only when there are two.

#include <gtest/gtest.h>

#include "devtools/PolylineDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/streams/Subject.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

// Being both a component and an ISwipeEventProvider, this can sit on the drawer's own object. The
// test sends events by calling OnNext on the public subjects.
class FakeSwipes : public engine::Component, public ISwipeEventProvider {
public:
    engine::Observable<SwipeEventData> Swipe() const override { return swipe.AsObservable(); }
    engine::Observable<engine::Vector2> StartSwipe() const override { return start.AsObservable(); }
    engine::Observable<SwipeEventData> EndSwipe() const override { return end.AsObservable(); }
    engine::Subject<SwipeEventData> swipe, end;
    engine::Subject<engine::Vector2> start;
};

// The initialisers run in declaration order, so `object` has to stay first: the later ones call
// AddComponent on it. The drawer comes last, when the swipe source, collider and line renderer are
// already on the object.
struct Drawing {
    engine::SceneObject* object = engine::SceneObject::Create("Drawer");
    FakeSwipes* swipes = object->AddComponent<FakeSwipes>();
    engine::EdgeCollider* edge = object->AddComponent<engine::EdgeCollider>();
    engine::LineRenderer* line = object->AddComponent<engine::LineRenderer>();
    PolylineDrawer* drawer = object->AddComponent<PolylineDrawer>();

    /// A swipe from `from` through each x step along y = from.y.
    void Draw(engine::Vector2 from, const std::vector<float>& xs) {
        // The start position counts as a point, so an empty `xs` still leaves the line with one.
        swipes->start.OnNext(from);
        engine::Vector2 prev = from;
        for (float x : xs) {
            const engine::Vector2 at{x, from.y};
            // The third value is the position of the previous event, which is what the drawer's
            // distance can be measured against.
            swipes->swipe.OnNext({from, at, prev, 1.0f / 60});
            prev = at;
        }
        swipes->end.OnNext({from, prev, prev, 1.0f / 60});
    }
};

TEST(PolylineDrawerTest, PointsBeyondATenthBecomeTheLineAndTheCollider) {
    Harness harness;
    struct Case {
        const char* name;
        std::vector<float> xs;
        size_t points;
    };
    // The second case pins down what the 0.1 is measured from. At x = 0.2 the swipe is 0.2 from
    // the kept start but just 0.1 from the previous position, and still no point is added.
    const Case cases[] = {
        {"a start alone", {}, 1},
        {"steps of 0.1 add nothing", {0.1f, 0.2f}, 1},
        {"steps of 0.11 each add a point", {0.11f, 0.22f, 0.33f}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        harness.Step(1);
        // The collider's points before the swipe are captured rather than assumed to be empty.
        const auto before = d.edge->points();
        d.Draw({0, 0}, c.xs);
        EXPECT_EQ(d.drawer->positions().size(), c.points);
        EXPECT_EQ(d.line->positionCount(), static_cast<int>(c.points));
        if (c.points <= 1) {
            EXPECT_EQ(d.edge->points(), before) << "one point leaves the collider as it was";
        } else {
            // This is an assertion because back() on an empty list would be undefined.
            ASSERT_EQ(d.edge->points().size(), c.points);
            EXPECT_FLOAT_EQ(d.edge->points().back().x, c.xs.back());
        }
    }
}

TEST(PolylineDrawerTest, TheColliderTakesThePointsInLocalSpace) {
    Harness harness;
    Drawing d;
    d.object->transform().set_localPosition({2, 1, 0});
    d.object->transform().set_localRotation(90);
    harness.Step(1);
    d.Draw({2, 1}, {3});
    ASSERT_EQ(d.edge->points().size(), 2u);
    // The swipe starts at the object's own position, so its local offset is zero whatever the
    // rotation. The tolerance covers rounding in the turn.
    EXPECT_NEAR(d.edge->points()[0].x, 0, 1e-5);
    EXPECT_NEAR(d.edge->points()[0].y, 0, 1e-5);
    // One unit right in the world is one unit down the turned object's y.
    EXPECT_NEAR(d.edge->points()[1].x, 0, 1e-5);
    EXPECT_NEAR(d.edge->points()[1].y, -1, 1e-5);
    EXPECT_FLOAT_EQ(d.line->positions()[1].x, 3) << "the line stays in world points";
}

}  // namespace
}  // namespace morvella::testing
