#include <gtest/gtest.h>

#include "core/particles/Particle2DUtility.h"
#include "core/particles/ParticleAutoHide.h"
#include "core/visibles/InvisibleTimer.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::SceneObject;

class VisibilityTest : public ::testing::Test {
protected:
    VisibilityTest() {
        SceneObject* eye = SceneObject::Create("Camera");
        eye->transform().set_position({0, 0, -10});
        eye->AddComponent<engine::Camera>()->set_orthographicSize(5);
    }
    InvisibleTimer* MakeWatched(InvisibleTimer::TimerType type) {
        SceneObject* box = SceneObject::Create("box");
        box->AddComponent<engine::SpriteRenderer>()->set_shape(engine::SpriteShape::Rectangle);
        auto* observer = box->AddComponent<VisibleObserver>();
        auto* timer = box->AddComponent<InvisibleTimer>();
        timer->set_visibleObserver(observer);
        timer->set_timerType(type);
        return timer;
    }
    morvella::testing::Harness harness;
};

TEST_F(VisibilityTest, OffScreenTimeAddsUpOrRestartsAtEachReturn) {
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
    harness.Step(62);
    EXPECT_FALSE(box);
}

class ParticleTest : public ::testing::Test {
protected:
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
    engine::ParticleSystem* system;
};

TEST_F(ParticleTest, AlongALineOnePerStepPlusOneAndOneForAShortLine) {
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

TEST_F(ParticleTest, AutoHideWaitsForAnEmissionThenHidesWhenTheLastParticleDies) {
    auto* hide = system->sceneObject()->AddComponent<ParticleAutoHide>();
    hide->set_particleSystem(system);
    harness.Step(5);
    EXPECT_TRUE(system->sceneObject()->activeSelf()) << "nothing emitted yet";
    Particle2DUtility::EmitParticle(system, params, {0, 0, 0}, 0);
    harness.Step(90);  // the particle lives 1 s
    EXPECT_FALSE(system->sceneObject()->activeSelf());
}

}  // namespace
}  // namespace morvella
