/*
 * Tests components that act on what the camera sees and helpers that emit particles. The
 * visibility tests move a box in and out of view and count frames until its timer runs out. The
 * particle tests switch off automatic emission, so that each particle comes from a call under
 * test, and put the random generator into a known state to predict values. Since the helpers draw
 * from that shared generator, the number and order of draws are part of the behaviour checked
 * here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/particles/Particle2DUtility.h"
#include "core/particles/ParticleAutoHide.h"
#include "core/visibles/InvisibleTimer.h"
#include "core/visibles/InvisibleTimerDestroyer.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::SceneObject;

class VisibilityTest : public ::testing::Test {
protected:
    // An orthographic size of 5 shows 5 units above and below the centre, so a box at the origin
    // is in view and one at x = 100 is far outside it.
    VisibilityTest() {
        SceneObject* eye = SceneObject::Create("Camera");
        eye->transform().set_position({0, 0, -10});
        eye->AddComponent<engine::Camera>()->set_orthographicSize(5);
    }
    // Builds a box with something to see, an observer and a timer wired to it. The time limit
    // keeps its default unless the test sets one; the off-screen test below relies on that default
    // being longer than 3 s but not much over 5 s.
    InvisibleTimer* MakeWatched(InvisibleTimer::TimerType type) {
        SceneObject* box = SceneObject::Create("box");
        box->AddComponent<engine::SpriteRenderer>()->set_shape(engine::SpriteShape::Rectangle);
        auto* observer = box->AddComponent<VisibleObserver>();
        auto* timer = box->AddComponent<InvisibleTimer>();
        timer->set_visibleObserver(observer);
        timer->set_timerType(type);
        return timer;
    }
    // Members are built before the constructor body runs, so the engine is already up when the
    // body creates the camera.
    morvella::testing::Harness harness;
};

TEST_F(VisibilityTest, OffScreenTimeAddsUpOrRestartsAtEachReturn) {
    // At 60 steps a second the absences last 180 and 125 steps. Total adds them to 305 steps,
    // about 5.1 s, and fires; ClearAtVisible starts again at the return and has only about 2.1 s,
    // so it stays silent.
    for (auto type : {InvisibleTimer::TimerType::Total, InvisibleTimer::TimerType::ClearAtVisible}) {
        InvisibleTimer* timer = MakeWatched(type);
        int fired = 0;
        timer->GetTimeOverObservable().Subscribe([&](SceneObject*) { ++fired; }).AddTo(timer);
        engine::Transform& t = timer->transform();
        t.set_position({100, 0, 0});
        harness.Step(180);  // 3 s away
        t.set_position({0, 0, 0});
        harness.Step(30);
        t.set_position({100, 0, 0});
        harness.Step(125);  // a little over 2 s away
        EXPECT_EQ(fired, type == InvisibleTimer::TimerType::Total ? 1 : 0) << static_cast<int>(type);
        // Ten more seconds away, with no return between. That gives ClearAtVisible one full
        // absence, while Total, already fired, must not fire again.
        harness.Step(600);
        EXPECT_EQ(fired, 1) << "Total fires at most once; ClearAtVisible after a full absence";
    }
}

TEST_F(VisibilityTest, TimerCanRemoveItsObject) {
    InvisibleTimer* timer = MakeWatched(InvisibleTimer::TimerType::Total);
    timer->set_time(1);
    timer->set_destroyOnFinish(true);
    timer->transform().set_position({100, 0, 0});
    engine::Ref<SceneObject> box(timer->sceneObject());
    // One second is 60 steps; the two extra leave room for the frame that notices the absence and
    // the one that removes the object.
    harness.Step(62);
    EXPECT_FALSE(box);
}

TEST_F(VisibilityTest, ADestroyerRemovesTheObjectWhenItsTimerRunsOutAndNotBefore) {
    // The timer itself keeps the object; the destroyer beside it removes it on time over.
    InvisibleTimer* timer = MakeWatched(InvisibleTimer::TimerType::Total);
    timer->set_time(1);
    timer->sceneObject()->AddComponent<InvisibleTimerDestroyer>()->set_timer(timer);
    engine::Ref<SceneObject> box(timer->sceneObject());
    harness.Step(30);  // on screen: no count
    timer->transform().set_position({100, 0, 0});
    // If the 30 steps on screen counted, the total would be 85 and the box already gone. Only the
    // 55 away count, which is below 60; the 10 that follow bring it to 65.
    harness.Step(55);
    EXPECT_TRUE(box) << "less than a second away";
    harness.Step(10);
    EXPECT_FALSE(box);
}

class ParticleTest : public ::testing::Test {
protected:
    // Speed, angle and size have real ranges, so equal results need equal draws. The lifetime
    // range has no width, so each particle lives exactly 1 s unless a test changes it.
    ParticleTest() {
        params.StartSpeed = MinMax(1, 2);
        params.EmitAngle = MinMax(0, 360);
        params.startLifeTime = MinMax(1, 1);
        params.startSize = MinMax(0.1f, 0.2f);
        system = SceneObject::Create("effect")->AddComponent<engine::ParticleSystem>();
        system->emission().enabled = false;  // explicit emission only
    }
    morvella::testing::Harness harness;
    ParticleParams params;
    // A plain pointer into the scene, usable as long as the harness keeps that scene and the
    // object is not destroyed.
    engine::ParticleSystem* system;
};

TEST_F(ParticleTest, AlongALineOnePerStepPlusOneAndOneForAShortLine) {
    // With 10 particles per unit, a line of length 1 has 10 steps and so 11 particles, 0.1 apart.
    // The second line is 0.05 long, half a step, which leaves no whole step and just the particle
    // at its start.
    Particle2DUtility::EmitParticlesAlongLine(system, params, {0, 0, 0}, {1, 0, 0}, 0, 10);
    ASSERT_EQ(system->particleCount(), 11);
    EXPECT_NEAR(system->particles()[10].position.x - system->particles()[9].position.x, 0.1f, 1e-5);
    system->Clear();
    Particle2DUtility::EmitParticlesAlongLine(system, params, {2, 0, 0}, {2.05f, 0, 0}, 0, 10);
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_FLOAT_EQ(system->particles()[0].position.x, 2);
}

TEST_F(ParticleTest, EqualGeneratorStatesEmitEqualParticles) {
    engine::Random::InitState(5);
    Particle2DUtility::EmitParticles(system, params, {0, 0, 0}, 0, 4);
    // Takes a copy, because Clear and the second emission change the system's own list; a
    // reference would compare the new particles with themselves.
    auto first = system->particles();
    system->Clear();
    engine::Random::InitState(5);
    Particle2DUtility::EmitParticles(system, params, {0, 0, 0}, 0, 4);
    ASSERT_EQ(first.size(), system->particles().size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].velocity, system->particles()[i].velocity) << i;
        EXPECT_EQ(first[i].startSize, system->particles()[i].startSize) << i;
    }
}

TEST_F(ParticleTest, EachParticleDrawsItsRangesInTheFixedOrder) {
    // Every range its own span, so a swapped pair of draws shows in the values.
    params.EmitAngle = MinMax(10, 80);
    params.StartSpeed = MinMax(2, 3);
    params.StartAngle = MinMax(100, 200);
    params.StartAngularVelocity = MinMax(-50, -40);
    params.startSize = MinMax(0.5f, 0.9f);
    params.startLifeTime = MinMax(4, 6);
    const engine::Random::State state{11, 22, 33, 44};
    engine::Random::set_state(state);
    Particle2DUtility::EmitParticles(system, params, {1, 2, 0}, 30, 2);
    ASSERT_EQ(system->particleCount(), 2);
    // Puts the generator back to where emission began, so the loop below can repeat the same draws
    // and compare them with the particles.
    engine::Random::set_state(state);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // One draw per statement, in the order angle, speed, rotation, spin, size, lifetime; as
        // arguments of a single call their order would be unspecified. The base angle of 30 is
        // added in degrees before the conversion to radians, so directions run from 40 to 110
        // degrees.
        const float angle = (engine::Random::Range(10.0f, 80.0f) + 30) * 0.017453292f;
        const float speed = engine::Random::Range(2.0f, 3.0f);
        const float rotation = engine::Random::Range(100.0f, 200.0f);
        const float spin = engine::Random::Range(-50.0f, -40.0f);
        const float size = engine::Random::Range(0.5f, 0.9f);
        const float life = engine::Random::Range(4.0f, 6.0f);
        const engine::Particle& p = system->particles()[static_cast<size_t>(i)];
        EXPECT_EQ(p.position, (engine::Vector3{1, 2, 0}));
        EXPECT_FLOAT_EQ(p.velocity.x, std::cos(angle) * speed);
        EXPECT_FLOAT_EQ(p.velocity.y, std::sin(angle) * speed);
        EXPECT_FLOAT_EQ(p.rotation, rotation);
        EXPECT_FLOAT_EQ(p.angularVelocity, spin);
        EXPECT_FLOAT_EQ(p.startSize, size);
        EXPECT_FLOAT_EQ(p.startLifetime, life);
    }
}

TEST_F(ParticleTest, ASpriteEmitsOneParticlePerSeenPixelInItsColourAfterAFirstDraw) {
    // A 4x3 texture; the sprite takes the 3x2 rectangle from (1, 1); two of its pixels are clear.
    auto texture = std::make_shared<engine::Texture2D>(4, 3);
    // A fill that differs from the sprite's pixels: reading outside the rectangle would add
    // particles and a colour that the expected list does not have.
    texture->Fill({9, 9, 9, 255});  // outside the sprite's rectangle
    const engine::Color32 red{255, 0, 0, 255}, half{0, 0, 255, 128}, clear{0, 255, 0, 0};
    const engine::Color32 inside[2][3] = {{red, clear, half}, {clear, red, half}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) texture->SetPixel32(1 + col, 1 + row, inside[row][col]);
    auto sprite = engine::Sprite::Create(texture, engine::RectInt{1, 1, 3, 2});
    ASSERT_NE(sprite, nullptr);

    const engine::Random::State state{5, 6, 7, 8};
    engine::Random::set_state(state);
    Particle2DUtility::EmitParticlesBySprite(system, params, *sprite, {3, 4, 0}, 0);
    // Saved at once, before anything else can draw from the generator, for the comparison at the
    // end.
    const engine::Random::State after = engine::Random::state();
    std::vector<engine::Color32> read;
    texture->GetPixels32(sprite->rect(), read);
    // Built from the texture's own read order and not from the table above, so the test does not
    // assume which row comes first. Any alpha above 0 counts: of six pixels two are clear, leaving
    // four, the half-transparent ones among them.
    std::vector<engine::Color> expected;
    for (const engine::Color32& pixel : read)
        if (pixel.a > 0) expected.push_back(pixel.ToColor());
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_EQ(system->particleCount(), 4);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(system->particles()[i].startColor, expected[i]) << "the pixels in the order read";
        EXPECT_EQ(system->particles()[i].position, (engine::Vector3{3, 4, 0}));
    }
    // One set of draws at the start, then one per emitted particle.
    engine::Random::set_state(state);
    // Five sets are the one at the start plus four for the visible pixels. The results are
    // dropped, as only the draws matter: one draw more or less would leave a different generator
    // state.
    for (int set = 0; set < 5; ++set) Particle2DUtility::SetParams(params, {3, 4, 0}, 0);
    EXPECT_EQ(engine::Random::state(), after);
}

TEST_F(ParticleTest, AutoHideWaitsForAnEmissionThenHidesWhenTheLastParticleDies) {
    auto* hide = system->sceneObject()->AddComponent<ParticleAutoHide>();
    hide->set_particleSystem(system);
    // Without the wait for a first emission the object would be hidden here, since a system that
    // has not emitted also has no particles.
    harness.Step(5);
    EXPECT_TRUE(system->sceneObject()->activeSelf()) << "nothing emitted yet";
    Particle2DUtility::EmitParticle(system, params, {0, 0, 0}, 0);
    // 90 steps are 1.5 s, well past the particle's 1 s life, so the count is back at zero with an
    // emission behind it.
    harness.Step(90);  // the particle lives 1 s
    EXPECT_FALSE(system->sceneObject()->activeSelf());
}

}  // namespace
}  // namespace morvella
