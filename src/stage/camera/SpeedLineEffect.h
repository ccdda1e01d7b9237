#pragma once
// The speed lines of the stage: a particle system whose line angle and density (particles per
// second) the stage sets; the in-air state switches its object on, slow motion off, and a
// motor naming its object hears the boost: density 5 while the boost runs, else 0 (from the
// time it is read, so an object still off hears it too). Each frame it hands the
// angle and density to its particles and, when asked, spans the bottom edge of the camera's view.
//
//   {"type": "SpeedLineEffect", "_particle": "SpeedLines", "_angle": 0, "_density": 5}

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class SpeedLineEffect : public engine::Component {
public:
    /// Degrees.
    float angle() const { return _angle; }
    void set_angle(float degrees) { _angle = degrees; }
    /// Particles per second.
    float density() const { return _density; }
    void set_density(float density) { _density = density; }

    void Reflect(engine::Reflector& r) override;

protected:
    void OnAfterDeserialize() override;
    void Awake() override;
    void Update() override;

private:
    static constexpr float kBoostDensity = 5;

    void HearBoost();

    bool _hearingBoost = false;
    engine::Ref<engine::ParticleSystem> _particle;
    float _angle = 0;
    float _density = 5;
    bool _adjustTargetCamera = false;
    engine::Ref<engine::Camera> _targetCamera;
};

}  // namespace morvella
