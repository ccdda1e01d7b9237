// The physics profile: phases timed only while profiling is on, summed until reset, and never
// a change to what the steps do.

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_test {
namespace {

constexpr int kAreas = 9;

// Twenty boxes, each with a trigger area of a trigger layer on a child, fall in a moving frame
// onto a static platform; the first hangs on a hinge that breaks when it lands.
std::vector<Rigidbody*> FallingBoxes() {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.set_movingFrame(true);
    world.SetTriggerLayer(kAreas, true);
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 20; ++i) {
        // Five columns 0.6 apart leave 0.1 between boxes 0.5 wide, and boxes in one column start 5
        // m apart: the first column has 3, 8, 13 and 18.
        SceneObject* box = Make("box" + std::to_string(i), {0.6f * static_cast<float>(i % 5), 3.0f + i});
        box->GetComponent<BoxCollider>()->set_size({0.5f, 0.5f});
        // Well above the 2 m/s at which the frame begins to move, so it has work from the start.
        box->GetComponent<Rigidbody>()->set_velocity({0, -8});
        SceneObject* area = SceneObject::Create("area" + std::to_string(i));
        area->transform().SetParent(&box->transform());
        // Parent and layer are set before the collider is added, so it is made with both in place.
        area->set_layer(kAreas);
        area->AddComponent<CircleCollider>()->set_isTrigger(true);
        area->AddComponent<ContactLog>();
        boxes.push_back(box->GetComponent<Rigidbody>());
    }
    auto* hinge = boxes[0]->sceneObject()->AddComponent<HingeJoint>();
    hinge->set_breakForce(50);
    Make("platform", {1, -1}, Kind::Static)->GetComponent<BoxCollider>()->set_size({8, 1});
    return boxes;
}

// Drives the world directly, in this order, so that the measured wall time holds little besides
// physics.
void Step(PhysicsWorld& world) {
    world.FixedStep(kStep);
    world.AfterFixedStep();
}

TEST(PhysicsProfileTest, PhasesAreTimedOnlyWhileOnAndSummedUntilReset) {
    morvella::testing::Harness harness;
    FallingBoxes();
    PhysicsWorld& world = PhysicsWorld::Get();
    ASSERT_FALSE(world.profiling());
    for (int i = 0; i < 5; ++i) Step(world);
    EXPECT_EQ(world.profile().total(), 0);
    EXPECT_EQ(world.profileSums().steps, 0);

    world.set_profiling(true);
    // Adds up the steps' profiles separately from the world, as a check on its sums.
    PhysicsProfile lasts;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) {
        Step(world);
        lasts += world.profile();
        const PhysicsProfile& p = world.profile();
        for (double phase : {p.sync, p.frame, p.breaks, p.writeBack, p.dispatch}) EXPECT_GE(phase, 0);
        EXPECT_GT(p.step, 0);
        EXPECT_GT(p.triggers, 0) << "the areas' world steps";
        // Broadphase time is part of solve time, so it must not exceed it.
        EXPECT_GE(p.solve, p.broadphase);
    }
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const PhysicsProfile& sums = world.profileSums();
    EXPECT_EQ(sums.steps, 60);
    // Compares every byte, so both sides have to add the same steps in the same order for the
    // rounding to match.
    EXPECT_EQ(std::memcmp(&sums, &lasts, sizeof sums), 0) << "the sums are the steps' profiles added up";
    EXPECT_LE(sums.total(), wall) << "no time is counted twice";
    // The wall time also includes this loop's own checks, hence only half is demanded.
    EXPECT_GT(sums.total(), 0.5 * wall) << "the phases cover the step";

    world.set_profiling(false);
    // An unprofiled step clears the last profile but must not raise the sums to 61 steps.
    Step(world);
    EXPECT_EQ(world.profile().total(), 0);
    EXPECT_EQ(world.profileSums().steps, 60) << "sums stay until reset";
    world.ResetProfile();
    EXPECT_EQ(world.profileSums().total(), 0);
    EXPECT_EQ(world.profileSums().steps, 0);
}

// Poses are one flat run of floats, 20 boxes * 3 values * 120 steps = 7200, so two runs can be
// compared as raw memory.
struct Played {
    std::vector<float> poses;  // x, y and rotation of every box, step by step
    std::vector<std::string> calls;
};

Played Play(bool profiling) {
    morvella::testing::Harness harness;
    std::vector<Rigidbody*> boxes = FallingBoxes();
    PhysicsWorld::Get().set_profiling(profiling);
    Played run;
    for (int step = 0; step < 120; ++step) {
        harness.Step(1);
        for (Rigidbody* box : boxes)
            run.poses.insert(run.poses.end(), {box->position().x, box->position().y, box->rotation()});
    }
    // Child 0 is the box's area. Logs are joined box by box, so the order of calls is checked
    // within an area, not between areas.
    for (Rigidbody* box : boxes) {
        const auto* log = box->transform().GetChild(0)->sceneObject()->GetComponent<ContactLog>();
        run.calls.insert(run.calls.end(), log->calls.begin(), log->calls.end());
    }
    return run;
}

TEST(PhysicsProfileTest, ProfilingLeavesTheStepsAsTheyWere) {
    const Played off = Play(false);
    const Played on = Play(true);
    // Must hold before the memcmp below, which reads that many floats from both buffers.
    ASSERT_EQ(on.poses.size(), off.poses.size());
    // Bit for bit, with no tolerance: timing may not change even the rounding.
    EXPECT_EQ(std::memcmp(on.poses.data(), off.poses.data(), on.poses.size() * sizeof(float)), 0);
    EXPECT_EQ(on.calls, off.calls);
    EXPECT_FALSE(on.calls.empty());
}

}  // namespace
}  // namespace engine::physics_test
