#pragma once
// Development only: turns the scene's kinematic control system on at the start and steers its
// controller from the keyboard (A / D move, Q / E side thrusts, S down thrust), while the
// chain's head answers the live gestures through the older head controller.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVKinematicControlSystem;

class OldControllersDevDriver : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<MVKinematicControlSystem> _system;
};

}  // namespace morvella
