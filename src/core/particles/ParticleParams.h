/*
 * Holds the ranges from which the emitting code draws a particle's speed, angles, size and
 * lifetime, plus a fixed colour, and lists them for reflection.
 */
#pragma once
// The ranges one emitted particle draws its values from (angles in degrees).

#include "core/helpers/MinMax.h"
#include "engine/core/Math.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

struct ParticleParams {
    MinMax StartSpeed;
    MinMax StartAngle;
    MinMax StartAngularVelocity;
    // Direction of flight, to which the emitter's base angle is added; StartAngle turns the
    // particle itself.
    MinMax EmitAngle;
    MinMax startSize;
    MinMax startLifeTime;
    // Used as it is, without a random draw.
    engine::Color startColor = engine::Color::white();

    void Reflect(engine::Reflector& r) {
        r("StartSpeed", StartSpeed)("StartAngle", StartAngle)("StartAngularVelocity", StartAngularVelocity);
        r("EmitAngle", EmitAngle)("startSize", startSize)("startLifeTime", startLifeTime)("startColor",
                                                                                          startColor);
    }
};

}  // namespace morvella
