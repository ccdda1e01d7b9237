/*
 * Turns parameter ranges into single particles: SetParams draws one set of values into the shared
 * cache, and the emit methods hand that cache to the system. Each call overwrites the cache, so it
 * holds the values of the latest particle only.
 */
#include "core/particles/Particle2DUtility.h"

#include <cmath>
#include <vector>

#include "engine/render/Texture2D.h"

namespace morvella {

// The order of the statements is the order of the random draws; swapping two changes what a fixed
// random state produces.
void Particle2DUtility::SetParams(const ParticleParams& p, engine::Vector3 position, float baseAngle) {
    _paramsCache.position = position;
    // Degrees to radians. A drawn 30 with a base of 60 gives 90 degrees, so a speed of 2 becomes a
    // velocity of about (0, 2, 0).
    float angle = (p.EmitAngle.random() + baseAngle) * 0.017453292f;
    _vec3Cache = engine::Vector3{std::cos(angle), std::sin(angle), 0} * p.StartSpeed.random();
    _paramsCache.velocity = _vec3Cache;
    _paramsCache.rotation = p.StartAngle.random();
    _paramsCache.angularVelocity = p.StartAngularVelocity.random();
    _paramsCache.startSize = p.startSize.random();
    _paramsCache.startLifetime = p.startLifeTime.random();
    _paramsCache.startColor = p.startColor;
}

void Particle2DUtility::EmitParticle(engine::ParticleSystem* emitter, const ParticleParams& p,
                                     engine::Vector3 position, float baseAngle) {
    SetParams(p, position, baseAngle);
    // The values are drawn even without an emitter, so the random sequence moves on the same way.
    if (emitter) emitter->Emit(_paramsCache, 1);
}

void Particle2DUtility::EmitParticles(engine::ParticleSystem* emitter, const ParticleParams& p,
                                      engine::Vector3 position, float baseAngle, int count) {
    for (int i = 0; i < count; ++i) EmitParticle(emitter, p, position, baseAngle);
}

void Particle2DUtility::EmitParticlesAlongLine(engine::ParticleSystem* emitter, const ParticleParams& p,
                                               engine::Vector3 from, engine::Vector3 to, float baseAngle,
                                               float density) {
    engine::Vector3 line = to - from;
    int n = static_cast<int>(std::floor(line.magnitude() * density));
    // Also catches a zero length and a zero density, so the division below is not reached with
    // either.
    if (n < 1) {
        EmitParticle(emitter, p, from, baseAngle);
        return;
    }
    engine::Vector3 step = line.normalized() / density;
    // A length of 1.3 at density 2 gives n = 2 and particles at 0, 0.5 and 1; the end point is
    // reached only when the length fits the spacing.
    for (int k = 0; k <= n; ++k) EmitParticle(emitter, p, from + step * static_cast<float>(k), baseAngle);
}

void Particle2DUtility::EmitParticlesBySprite(engine::ParticleSystem* emitter, const ParticleParams& p,
                                              const engine::Sprite& sprite, engine::Vector3 position,
                                              float baseAngle) {
    if (!sprite.texture()) return;
    std::vector<engine::Color32> pixels;
    sprite.texture()->GetPixels32(sprite.rect(), pixels);
    // This draw belongs to no pixel but advances the random sequence, so removing it would change
    // the particles that follow.
    SetParams(p, position, baseAngle);
    for (const engine::Color32& pixel : pixels) {
        // Only fully transparent pixels are skipped, and they draw no values.
        if (pixel.a == 0) continue;
        SetParams(p, position, baseAngle);
        // Has to follow SetParams, which sets the colour from the parameters.
        _paramsCache.startColor = pixel.ToColor();
        if (emitter) emitter->Emit(_paramsCache, 1);
    }
}

}  // namespace morvella
