// The moving frame: the same scene stepped with it and without it moves the same way, touches
// the same things and leaves static bodies where they are.

#include <cmath>

#include "PhysicsTestKit.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_test {
namespace {

struct Pose {
    Vector2 position;
    float rotation;
};

// What one run leaves behind, kept as plain values because the run's objects don't outlive Play,
// and the two runs are compared afterwards.
struct Played {
    std::vector<std::vector<Pose>> steps;  // each step, the poses of `moving` in order
    std::vector<std::string> platformCalls;
    std::vector<std::string> areaCalls;
    Vector2 firstLandingVelocity;
    float fastestFrame = 0;
    Vector2 lastFrame;
    Vector2 platformAt;
    Vector2 rejectedVelocity;
};

// Nine boxes with different drags fall onto a static platform, one onto a ledge without a
// body; a box swings on a hinge to the world; a kinematic box slides down; the boxes pass
// through a trigger area on the way.
Played Play(bool movingFrame) {
    // Local to the call, so each run has its own harness; the frame is switched before any body is
    // made.
    morvella::testing::Harness harness;
    PhysicsWorld::Get().set_movingFrame(movingFrame);
    std::vector<SceneObject*> moving;
    // Boxes stand at x = -8, -6 ... 8 with drags from 0 to 2, so they fall at different speeds and
    // no single frame velocity suits them all.
    for (int i = 0; i < 9; ++i) {
        SceneObject* box = Make("box" + std::to_string(i), {-8.0f + 2 * i, 20});
        box->GetComponent<BoxCollider>()->set_size({0.5f, 0.5f});
        box->GetComponent<Rigidbody>()->set_linearDrag(0.25f * i);
        moving.push_back(box);
    }
    SceneObject* bob = Make("bob", {14, 20});
    // The pivot is at (14 - 2, 20) = (12, 20), so the bob swings on a 2 m arm, clear of the ledge.
    bob->AddComponent<HingeJoint>()->set_anchor({-2, 0});
    moving.push_back(bob);
    SceneObject* slider = Make("slider", {20, 20}, Kind::Kinematic);
    slider->GetComponent<Rigidbody>()->set_velocity({0, -3});
    moving.push_back(slider);

    SceneObject* platform = Make("platform", {-2, 5}, Kind::Static);
    // Spans x from -10 to 6, which catches the first eight boxes; the ninth, at x = 8, meets the
    // ledge, which spans 7 to 9.
    platform->GetComponent<BoxCollider>()->set_size({16, 1});
    auto* platformLog = platform->AddComponent<ContactLog>();
    Make("ledge", {8, 12}, Kind::NoBody)->GetComponent<BoxCollider>()->set_size({2, 0.5f});
    SceneObject* area = Make("area", {-4, 12}, Kind::NoBody, true);
    // Spans x from -7 to -1, so the boxes at -6, -4 and -2 fall through it.
    area->GetComponent<BoxCollider>()->set_size({6, 1});
    auto* areaLog = area->AddComponent<ContactLog>();

    Played run;
    for (int step = 0; step < 240; ++step) {
        harness.Step(1);
        std::vector<Pose> poses;
        for (SceneObject* o : moving) {
            auto* body = o->GetComponent<Rigidbody>();
            // Read from the body after every step, so a frame offset left in its position would
            // show in the comparison.
            poses.push_back({body->position(), body->rotation()});
        }
        run.steps.push_back(poses);
        Vector2 frame = PhysicsWorld::Get().frameVelocity();
        run.fastestFrame = std::max(run.fastestFrame, std::sqrt(frame.x * frame.x + frame.y * frame.y));
        run.lastFrame = frame;
    }
    // Stay calls are left out; the order of enters and exits is kept.
    run.platformCalls = platformLog->Changes();
    run.areaCalls = areaLog->Changes();
    if (!platformLog->collisions.empty())
        run.firstLandingVelocity = platformLog->collisions.front().relativeVelocity();
    // Comes after everything compared between the runs has been recorded, so the attempt to move
    // the platform can't affect it.
    platform->GetComponent<Rigidbody>()->set_velocity({1, 1});
    harness.Step(1);
    run.platformAt = platform->GetComponent<Rigidbody>()->position();
    run.rejectedVelocity = platform->GetComponent<Rigidbody>()->velocity();
    return run;
}

TEST(MovingFrameTest, ASceneMovesTheSameInAMovingFrame) {
    const Played still = Play(false);
    const Played framed = Play(true);

    EXPECT_EQ(still.fastestFrame, 0);
    EXPECT_GT(framed.fastestFrame, 5) << "the frame followed the falling boxes";
    // Compared exactly, so a frame left creeping at a tiny speed fails too.
    EXPECT_EQ(framed.lastFrame.x, 0);
    EXPECT_EQ(framed.lastFrame.y, 0) << "and stopped once they came to rest";

    ASSERT_EQ(still.steps.size(), framed.steps.size());
    for (size_t step = 0; step < still.steps.size(); ++step)
        for (size_t i = 0; i < still.steps[step].size(); ++i) {
            // Index i is the same body in both runs because Play adds them in a fixed order. The
            // tolerances allow for the rounding that working in a moving frame brings, and the
            // assertions stop at the first step that differs.
            const Pose& a = still.steps[step][i];
            const Pose& b = framed.steps[step][i];
            ASSERT_NEAR(a.position.x, b.position.x, 2e-3f) << "body " << i << " step " << step;
            ASSERT_NEAR(a.position.y, b.position.y, 2e-3f) << "body " << i << " step " << step;
            ASSERT_NEAR(a.rotation, b.rotation, 0.2f) << "body " << i << " step " << step;
        }

    EXPECT_EQ(still.platformCalls.size(), 8u) << "eight boxes land on the platform";
    EXPECT_EQ(framed.platformCalls, still.platformCalls);
    EXPECT_EQ(framed.areaCalls, still.areaCalls);
    // Two empty lists would also be equal, so this shows that the area was really crossed.
    EXPECT_FALSE(still.areaCalls.empty());
    EXPECT_NEAR(framed.firstLandingVelocity.x, still.firstLandingVelocity.x, 0.01f);
    EXPECT_NEAR(framed.firstLandingVelocity.y, still.firstLandingVelocity.y, 0.01f);
    // The box without drag falls 14.25 m from its underside to the platform's top, so it lands at
    // about sqrt(2 * 9.81 * 14.25) = 16.7 m/s.
    EXPECT_LT(still.firstLandingVelocity.y, -10) << "a box landing at speed";

    for (const Played* run : {&still, &framed}) {
        EXPECT_EQ(run->platformAt.x, -2);
        EXPECT_EQ(run->platformAt.y, 5) << "a static body stays exactly where it is";
        EXPECT_EQ(run->rejectedVelocity.x, 0);
        EXPECT_EQ(run->rejectedVelocity.y, 0) << "and takes no velocity";
    }
}

}  // namespace
}  // namespace engine::physics_test
