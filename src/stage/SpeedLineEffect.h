#pragma once
// The speed lines of the stage: a particle system whose line angle and density (particles per
// second) the stage sets; the in-air state switches its object on, slow motion off, and the
// flick boost of the head's motor raises its density while it lasts. Each frame it hands the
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
    void Update() override;

private:
    engine::Ref<engine::ParticleSystem> _particle;
    float _angle = 0;
    float _density = 5;
    bool _adjustTargetCamera = false;
    engine::Ref<engine::Camera> _targetCamera;
};

}  // namespace morvella
