#pragma once
// Emits single particles with values drawn from ranges. Every draw comes from the engine's one
// generator, in the order EmitAngle, StartSpeed, StartAngle, StartAngularVelocity, startSize,
// startLifeTime, so a level with a fixed random state emits the same particles. One shared
// parameter set is filled per particle (no allocation).

#include <memory>

#include "core/particles/ParticleParams.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace morvella {

class Particle2DUtility {
public:
    /// Fills the shared parameter set for one particle at `position` (world), turned by `baseAngle` degrees.
    static void SetParams(const ParticleParams& particleParams, engine::Vector3 position, float baseAngle);
    static void EmitParticle(engine::ParticleSystem* emitter, const ParticleParams& particleParams,
                             engine::Vector3 position, float baseAngle);
    static void EmitParticles(engine::ParticleSystem* emitter, const ParticleParams& particleParams,
                              engine::Vector3 position, float baseAngle, int count);
    /// floor(distance * density) + 1 particles from `from` towards `to`, 1 / density apart;
    /// a single one at `from` when that floor is below 1.
    static void EmitParticlesAlongLine(engine::ParticleSystem* emitter, const ParticleParams& particleParams,
                                       engine::Vector3 from, engine::Vector3 to, float baseAngle,
                                       float density);
    /// One particle per opaque pixel of the sprite, coloured by it, all at `position`.
    static void EmitParticlesBySprite(engine::ParticleSystem* emitter, const ParticleParams& particleParams,
                                      const engine::Sprite& sprite, engine::Vector3 position,
                                      float baseAngle);

    static const engine::ParticleEmitParams& paramsCache() { return _paramsCache; }

private:
    static inline engine::ParticleEmitParams _paramsCache;
    static inline engine::Vector3 _vec3Cache;
};

}  // namespace morvella
