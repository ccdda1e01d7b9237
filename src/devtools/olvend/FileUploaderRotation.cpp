/*
 * Each Update asks StepAngles for the turn of the moment, multiplies it onto the kept rotation and
 * passes the sum of turns so far to ShowTurn, with the scale that Awake read before any turn was
 * shown.
 */
#include "devtools/olvend/FileUploaderRotation.h"

#include "devtools/TurnProjection.h"
#include "engine/core/Noise.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Olvend::FileUploader {
namespace {

const bool kRegistered = (engine::TypeRegistry::RegisterComponent<Rotation>("FileUploaderRotation"), true);

}  // namespace

engine::Vector3 Rotation::StepAngles(double seconds) {
    const float t = static_cast<float>(seconds);
    using engine::Noise;
    // The offsets 10, 37 and 42 and the differing rates read separate paths through the noise, so
    // strength and axes vary apart.
    const float a = Noise::Perlin(0.123f * t, 0.16f * t);
    const float b = Noise::Perlin(0.09f * t + 10, 0.15f * t);
    const float c = Noise::Perlin(0.12f * t + 37, 0.13f * t);
    const float d = Noise::Perlin(0.13f * t + 42, 0.12f * t);
    // Maps noise from 0..1 to -1..1; a = 0.75 and b = 1 give 0.5 × 1 × 37 = 18.5° about x.
    return engine::Vector3{2 * b - 1, 2 * c - 1, 2 * d - 1} * ((2 * a - 1) * 37);
}

void Rotation::Awake() {
    // The unturned scale; the turn itself starts from none.
    (void)kRegistered;
    _baseScale = transform().localScale();
}

void Rotation::Update() {
    _rotation = _rotation * engine::Quaternion::Euler(StepAngles(engine::Time::realtimeSinceStartup()));
    ShowTurn(transform(), _rotation, _baseScale);
}

}  // namespace morvella::Olvend::FileUploader
