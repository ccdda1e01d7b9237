// The moving frame's velocity: the median of each component over the dynamic bodies that count,
// zero while the frame is off or the bodies are slow.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/MovingFrame.h"

namespace engine {
namespace {

b2Body* Body(b2World& world, b2BodyType type, b2Vec2 velocity) {
    b2BodyDef def;
    def.type = type;
    def.linearVelocity = velocity;
    return world.CreateBody(&def);
}

// Five awake bodies whose medians come from different bodies in x and y, one asleep, and
// bodies that never count: kinematic, static, disabled.
struct Crowd {
    b2World world{b2Vec2(0, -10)};
    Crowd() {
        const b2Vec2 awake[] = {{5, -2}, {1, -8}, {3, -4}, {9, -6}, {7, -10}};
        for (b2Vec2 v : awake) Body(world, b2_dynamicBody, v);
        Body(world, b2_dynamicBody, {40, 40})->SetAwake(false);  // asleep at rest: (0, 0)
        Body(world, b2_kinematicBody, {-90, 90});
        Body(world, b2_staticBody, {0, 0});
        Body(world, b2_dynamicBody, {-70, 70})->SetEnabled(false);
    }
};

TEST(MovingFrameVelocityTest, EachComponentIsTheMedianOfTheBodiesThatCount) {
    Crowd crowd;
    MovingFrame frame;
    EXPECT_EQ(frame.ChooseVelocity(crowd.world, true), b2Vec2_zero) << "off";
    frame.Switch(true, crowd.world);
    // Awake only: x {1,3,5,7,9}, y {-10,-8,-6,-4,-2}.
    EXPECT_EQ(frame.ChooseVelocity(crowd.world, true), b2Vec2(5, -6));
    // With the sleeper: x {0,1,3,5,7,9} and y {-10,-8,-6,-4,-2,0}, the upper middle.
    EXPECT_EQ(frame.ChooseVelocity(crowd.world, false), b2Vec2(5, -4));
    // Asking again reads the same (the scratch is reused, not appended to).
    EXPECT_EQ(frame.ChooseVelocity(crowd.world, true), b2Vec2(5, -6));
}

TEST(MovingFrameVelocityTest, SlowOrEmptyCrowdsStayAtRest) {
    struct Case {
        const char* name;
        std::vector<b2Vec2> velocities;
        b2Vec2 expected;
    };
    const Case cases[] = {
        {"no bodies", {}, b2Vec2_zero},
        {"just under 2 m/s", {{1.2f, 1.5f}, {1.2f, 1.5f}, {30, 30}}, b2Vec2_zero},
        {"medians of a slow crowd with a fast one", {{0, 1}, {0, -1}, {50, 50}}, b2Vec2_zero},
        {"2 m/s moves", {{0, -2}, {0, -2}, {0, 9}}, b2Vec2(0, -2)},
    };
    for (const Case& c : cases) {
        b2World world(b2Vec2(0, 0));
        for (b2Vec2 v : c.velocities) Body(world, b2_dynamicBody, v);
        MovingFrame frame;
        frame.Switch(true, world);
        EXPECT_EQ(frame.ChooseVelocity(world, true), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace engine
