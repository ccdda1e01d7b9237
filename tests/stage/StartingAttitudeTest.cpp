// The starting attitude: its draws in order from the engine's generator, and the two ways of
// mirroring a placed object.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "stage/levels/StartingAttitude.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::Random;
using engine::Vector3;

// What a correct component must produce from a given generator state. The next draw reveals how
// many values were consumed, which the angle and the flip alone cannot show.
struct Expected {
    float angle;
    bool flipped;
    std::uint32_t nextDraw;  // what the generator gives after the attitude's draws
};

// The attitude's draws replayed from `state`: the angle, then the flip value when asked for.
Expected Replay(Random::State state, float min, float max, bool randomFlip) {
    Random::set_state(state);
    Expected e{};
    e.angle = Random::Range(min, max);
    // The && skips the draw when no flip is asked for, so Range is then followed directly by Next.
    // Drawing the value first and testing randomFlip afterwards would shift nextDraw by one.
    e.flipped = randomFlip && Random::value() > 0.5f;
    e.nextDraw = Random::Next();
    // The generator is put back, so the component placed next starts from the very state that was
    // replayed.
    Random::set_state(state);
    return e;
}

// A state whose flip draw comes out as asked.
Random::State StateThatFlips(bool flips) {
    // Seeds are tried in turn until one fits. Replay rewinds the generator to the state it was
    // given, so on return the generator already stands at the returned state.
    for (std::uint32_t seed = 1;; ++seed) {
        Random::InitState(seed);
        Random::State s = Random::state();
        if (Replay(s, -30, 30, true).flipped == flips) return s;
    }
}

class StartingAttitudeTest : public ::testing::Test {
protected:
    // No gravity, so nothing but the attitude moves or turns the placed object.
    void SetUp() override { engine::Physics::set_gravity({0, 0}); }
    // The object starts with a scale of (2, 3, 1), which shows whether the attitude replaces it,
    // and with a collider set off to the right, which shows which side a mirroring puts it on. The
    // range must stay the one the tests pass to Replay, or the angles no longer agree.
    StartingAttitude* Place(bool randomFlip, StartingAttitude::FlipBy flipBy) {
        engine::SceneObject* o = engine::SceneObject::Create("Placed");
        o->transform().set_position({10, 0, 0});
        o->transform().set_localScale({2, 3, 1});
        o->AddComponent<engine::Rigidbody>()->set_bodyType(engine::RigidbodyType::Kinematic);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->set_size({0.5f, 0.5f});
        box->set_offset({1, 0});
        auto* attitude = o->AddComponent<StartingAttitude>();
        attitude->angleRange = MinMax(-30, 30);
        attitude->_randomFlip = randomFlip;
        attitude->_flipBy = flipBy;
        return attitude;
    }
    testing::Harness harness;
};

TEST_F(StartingAttitudeTest, DrawsTheAngleThenTheFlipOnlyWhenAskedFor) {
    for (bool randomFlip : {false, true}) {
        SCOPED_TRACE(randomFlip ? "random flip" : "no flip");
        // The flip value of this state does not flip, so both rounds end unflipped and differ only
        // in how many values are drawn.
        const Random::State state = StateThatFlips(false);
        const Expected e = Replay(state, -30, 30, randomFlip);
        StartingAttitude* attitude = Place(randomFlip, StartingAttitude::FlipBy::Rotation);
        harness.Step(1);
        // This call takes a value from the generator itself, so it has to be the first draw after
        // the step.
        EXPECT_EQ(Random::Next(), e.nextDraw) << (randomFlip ? "two draws, even without a flip" : "one draw");
        const engine::Transform& t = attitude->transform();
        EXPECT_NEAR(t.localRotation(), e.angle, 1e-4f);
        EXPECT_EQ(t.localScale(), Vector3(1, 1, 1)) << "any earlier scale is replaced";
        // Removed at once, so the next round's step runs with its own object alone.
        engine::DestroyImmediate(attitude->sceneObject());
    }
}

TEST_F(StartingAttitudeTest, AFlipByScaleSetsTheScaleToMinusOne) {
    const Random::State state = StateThatFlips(true);
    const Expected e = Replay(state, -30, 30, true);
    ASSERT_TRUE(e.flipped);
    StartingAttitude* attitude = Place(true, StartingAttitude::FlipBy::Scale);
    harness.Step(1);
    // The x scale is exactly -1, not the earlier 2 negated, and the rotation keeps the sign of the
    // drawn angle.
    EXPECT_EQ(attitude->transform().localScale(), Vector3(-1, 1, 1));
    EXPECT_NEAR(attitude->transform().localRotation(), e.angle, 1e-4f);
}

TEST_F(StartingAttitudeTest, AFlipByRotationTurnsAboutYAndMirrorsTheCollider) {
    const Random::State state = StateThatFlips(true);
    const Expected e = Replay(state, -30, 30, true);
    StartingAttitude* attitude = Place(true, StartingAttitude::FlipBy::Rotation);
    harness.Step(2);
    // Euler (0, 180, angle): the offset (1, 0) turned by the angle, then mirrored left to right.
    const float a = e.angle * engine::kDeg2Rad;
    // For an angle of 30 degrees these are (9.134, 0.5) and (10.866, 0.5). Within the range of 30
    // degrees either way the cosine is at least 0.866, so the points are at least 1.73 apart and a
    // box 0.5 wide cannot cover both.
    const engine::Vector2 mirrored{10 - std::cos(a), std::sin(a)};
    const engine::Vector2 unmirrored{10 + std::cos(a), std::sin(a)};
    auto* box = attitude->sceneObject()->GetComponent<engine::Collider>();
    EXPECT_EQ(engine::Physics::OverlapPoint(mirrored), box);
    EXPECT_EQ(engine::Physics::OverlapPoint(unmirrored), nullptr);
    // The transform must agree with the collider: its local point (1, 0) is the box's offset and
    // has to land on the same mirrored place.
    Vector3 p = attitude->transform().TransformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, mirrored.x, 1e-4f);
    EXPECT_NEAR(p.y, mirrored.y, 1e-4f);
}

TEST_F(StartingAttitudeTest, TheAngleIsTheWorldRotationUnderATurnedParent) {
    for (bool flips : {false, true}) {
        SCOPED_TRACE(flips ? "flipped by rotation" : "not flipped");
        const Random::State state = StateThatFlips(flips);
        const Expected e = Replay(state, -30, 30, true);
        engine::SceneObject* parent = engine::SceneObject::Create("Turned");
        // A parent turned by 40 tells world from local rotation: a drawn angle of 10 written as
        // the local one would read 50 in the world.
        parent->transform().set_rotation(40);
        StartingAttitude* attitude = Place(true, StartingAttitude::FlipBy::Rotation);
        attitude->transform().SetParent(&parent->transform());
        harness.Step(1);
        // Without a flip the world turn is the angle; a half turn about y keeps it mirrored.
        EXPECT_NEAR(attitude->transform().rotation(), flips ? -e.angle : e.angle, 1e-4f);
        // Destroying the parent takes the attitude below it along, so the next round starts
        // without either.
        engine::DestroyImmediate(parent);
    }
}

}  // namespace
}  // namespace morvella
