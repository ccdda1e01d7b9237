/*
 * Turns the chain's current velocity into particle settings every frame. Awake looks up the
 * particle system on the same object, and Update does nothing when there is none.
 */
#include "stage/scenery/OlderSpeedLineEffect.h"

#include <cmath>

#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Refine1 {

void SpeedLineEffect::Reflect(engine::Reflector& r) {
    r("deltaTimeCoef", deltaTimeCoef)("particleCoef", particleCoef);
}

void SpeedLineEffect::Awake() {
    sys.Reset(sceneObject()->GetComponent<engine::ParticleSystem>());
}

void SpeedLineEffect::Update() {
    engine::ParticleSystem* particles = sys.get();
    if (!particles) return;
    const engine::Vector2 v = MVRuntimeData::CurrentSpeed();
    // nearbyint rounds half to even in the default rounding mode.
    const float n = std::nearbyint(std::fabs(v.y * engine::Time::deltaTime() * deltaTimeCoef) * particleCoef);
    engine::ParticleMainModule& mainMod = particles->main();
    // One number drives both settings: v.y -20, dt 0.02 and coefficients 1 and 10 give 4. A
    // product of 0.5 or less rounds to 0 for both.
    mainMod.maxParticles = static_cast<int>(n);
    mainMod.simulationSpeed = n;
    // A straight fall, v = (0, -20), gives 90 + 90 = 180 degrees; pure rightward motion gives 90.
    const float degrees = (std::atan2(-v.y, v.x) + 1.5707964f) * engine::kRad2Deg;
    mainMod.startRotation = {degrees, degrees};
}

static const bool registered =
    (engine::TypeRegistry::RegisterComponent<SpeedLineEffect>("Refine1.SpeedLineEffect"), true);

}  // namespace morvella::Refine1
