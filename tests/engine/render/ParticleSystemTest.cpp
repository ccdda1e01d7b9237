/*
 * Checks particle systems by stepping simulated time and comparing counts, particle values and
 * pixels with figures worked out by hand. The fixture builds a system whose lifetime and speed
 * ranges have equal ends, so chance plays no part unless a test asks for it. Particles arrive
 * either by rate while the system plays or through Emit, which also works on a system that is not
 * playing. One step is a sixtieth of a second, so the step counts convert directly into ages.
 */
#include "RenderTestSupport.h"
#include "engine/core/Random.h"
#include "engine/scene/Objects.h"

namespace engine::testing {
namespace {

class ParticleSystemTest : public RenderTest {
protected:
    ParticleSystem* MakeSystem(bool playOnAwake = false) {
        SceneObject* object = SceneObject::Create("effect");
        // The object stays inactive while it is set up, because playOnAwake takes effect on
        // activation. Added to an active object, the component would wake before these settings
        // were made.
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->main().playOnAwake = playOnAwake;
        system->main().startLifetime = {1, 1};
        system->main().startSpeed = {0, 0};
        system->emission().rateOverTime = 10;
        object->SetActive(true);
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* system = MakeSystem(true);
    ASSERT_TRUE(system->isPlaying());
    harness.Step(30);  // 0.5 s at 10 a second
    EXPECT_EQ(system->particleCount(), 5);
    harness.Step(30);
    EXPECT_EQ(system->particleCount(), 10) << "after 1 s, none has lived its 1 s yet... all ten alive";
    // At 1.5 s fifteen have been born and the five from the first half second have passed their 1
    // s, which leaves ten.
    harness.Step(30);
    EXPECT_EQ(system->particleCount(), 10) << "the first five died as five more were born";
    system->Stop();
    EXPECT_FALSE(system->isEmitting());
    // Stop ends emission but leaves living particles alone. The youngest may be newly born, so it
    // takes its full 60 steps to die, and one more step gets past the boundary.
    harness.Step(61);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleSystemTest, ExplicitEmissionUsesGivenValuesAndRespectsTheCap) {
    ParticleSystem* system = MakeSystem();
    system->main().maxParticles = 3;
    system->main().simulationSpace = ParticleSimulationSpace::World;
    ParticleEmitParams params;
    params.position = Vector3{1, 2, 0};
    params.velocity = Vector3{0, 6, 0};
    params.startLifetime = 0.5f;
    params.startSize = 0.25f;
    params.startColor = Color{1, 0, 0, 1};
    // Asks for five with a limit of three: the surplus is dropped, not queued.
    system->Emit(params, 5);
    ASSERT_EQ(system->particleCount(), 3) << "capped at maxParticles";
    const Particle& p = system->particles()[0];
    EXPECT_EQ(p.position, (Vector3{1, 2, 0}));
    EXPECT_FLOAT_EQ(p.startSize, 0.25f);
    EXPECT_EQ(p.startColor, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(system->isEmitting()) << "explicit emission does not start playing";
    harness.Step(15);  // 0.25 s
    EXPECT_NEAR(system->particles()[0].position.y, 2 + 6 * 0.25f, 1e-3);
    // 15 + 16 = 31 steps, one beyond the 30 that make up half a second.
    harness.Step(16);
    EXPECT_EQ(system->particleCount(), 0) << "half a second of life";
}

TEST_F(ParticleSystemTest, GravityColourAndSizeOverLifetimeApply) {
    ParticleSystem* system = MakeSystem();
    system->main().gravityModifier = 1;
    // With 2 s of life, one second gives an age of 0.5: age() is a fraction of the lifetime, the
    // same 0 to 1 scale that the keys use. Both curves run from 1 to 0 and so read 0.5 there.
    system->main().startLifetime = {2, 2};
    system->colorOverLifetime().enabled = true;
    system->colorOverLifetime().keys = {{0, Color::white()}, {1, Color{1, 1, 1, 0}}};
    system->sizeOverLifetime().enabled = true;
    system->sizeOverLifetime().keys = {{0, 1}, {1, 0}};
    system->Emit(1);
    harness.Step(60);  // 1 s: half its life
    const Particle& p = system->particles()[0];
    // The start speed is zero, so this velocity is gravity alone, added up over 60 steps; hence
    // the tolerance.
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3);
    EXPECT_NEAR(p.age(), 0.5f, 1e-3);
    EXPECT_NEAR(system->colorOverLifetime().Evaluate(p.age()).a, 0.5f, 1e-3);
    EXPECT_NEAR(system->sizeOverLifetime().Evaluate(p.age()), 0.5f, 1e-3);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndTheGameRandomIsUntouched) {
    // Each call builds its own system and sets the seed before anything is drawn from it. The
    // positions are read without a step in between, so they differ through the circle shape alone,
    // and are copied out before the object is destroyed.
    auto shapeDraws = [&](std::uint32_t seed) {
        ParticleSystem* system = MakeSystem();
        system->set_randomSeed(seed);
        system->shape().shapeType = ParticleShapeType::Circle;
        system->main().startSpeed = {1, 3};
        system->Play();
        system->Emit(4);
        std::vector<Vector3> positions;
        for (const Particle& p : system->particles()) positions.push_back(p.position);
        Destroy(system->sceneObject());
        return positions;
    };
    Random::InitState(7);
    Random::State before = Random::state();
    EXPECT_EQ(shapeDraws(3), shapeDraws(3));
    EXPECT_NE(shapeDraws(3), shapeDraws(4));
    // Four runs have drawn random values by now. An unchanged state shows that they came from the
    // systems' own generators, so effects cannot disturb game logic that depends on the shared
    // one.
    EXPECT_EQ(Random::state(), before);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDurationAndDeactivationClears) {
    ParticleSystem* system = MakeSystem();
    system->main().loop = false;
    system->main().duration = 0.5f;
    system->main().startLifetime = {0.25f, 0.25f};
    system->Play();
    harness.Step(30);
    EXPECT_FALSE(system->isEmitting());
    // Emission ended at 0.5 s, and the last particles live 0.25 s, or 15 steps. The system counts
    // as playing until they are gone, so 20 steps are enough for both checks.
    harness.Step(20);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());

    system->Play();
    system->Emit(3);
    system->sceneObject()->SetActive(false);
    EXPECT_EQ(system->particleCount(), 0) << "a pooled effect comes back empty";
    // Activation consults playOnAwake each time, not just the first, so a reused object starts its
    // effect again.
    system->main().playOnAwake = true;
    system->sceneObject()->SetActive(true);
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(ParticleSystemTest, LiveParticlesAreDrawnAndAnEmptySystemIsNotVisible) {
    MakeCamera();
    ParticleSystem* system = MakeSystem();
    system->main().startSize = {2, 2};
    system->main().startColor = {0, 1, 0, 1};
    // The system is not playing, so no particle arrives by rate and there is nothing to see even
    // with a camera on it.
    harness.Step(1);
    EXPECT_FALSE(system->isVisible());
    system->Emit(1);
    harness.Step(1);
    EXPECT_TRUE(system->isVisible());
    // With zero speed the particle stays at the origin, and its size of 2 units covers about 20
    // pixels around the tested centre.
    EXPECT_EQ(Pixel(50, 100), Rgb(0, 255, 0));
}

}  // namespace
}  // namespace engine::testing
