#pragma once
// Hides or removes an effect once its particle system has emitted and its last particle is gone.
// Hiding deactivates the object, which returns a pooled effect to its pool.

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class ParticleAutoHide : public engine::Component {
public:
    enum class HideType { SetActiveToFalse = 0, Destroy = 1 };

    void Reflect(engine::Reflector& r) override {
        r("_particleSystem", _particleSystem)("_hideType", _hideType);
    }
    void set_particleSystem(engine::ParticleSystem* system) { _particleSystem = system; }
    void set_hideType(HideType type) { _hideType = type; }

protected:
    void Update() override;

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
    HideType _hideType = HideType::SetActiveToFalse;
    bool _isEmitted = false;
};

}  // namespace morvella
