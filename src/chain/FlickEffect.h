#pragma once
// The particle effect at the chain's head while a flick boost runs. Each frame it follows the
// motor's flick state: boosting switches the effect on from its start, ready switches it off
// at once, cooling down lets it go on; while not ready its root sits at the head plus
// `_positionOffset`, turned towards the head's direction of motion. Entering slow motion
// stops its emission; particles already out live their lifetime.
//
//   {"type": "FlickEffect", "_controller": "Motor", "_effectRootTransform": "FlickRoot",
//    "_effect": "FlickRoot/Particles"}

#include <memory>

#include "core/helpers/MinMax.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace morvella {

class MVLegacyCharacterMotor;
class MorvellaManager;

class FlickEffect : public engine::Component {
public:
    void set_controller(MVLegacyCharacterMotor* motor);
    engine::ParticleSystem* effect() const { return _effect.get(); }
    /// The last flick state taken from the motor.
    int flickState() const { return _flickState; }

    void OnEnterSlowmotion();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Follow();

    engine::Ref<MVLegacyCharacterMotor> _controller;
    engine::Ref<engine::Transform> _effectRootTransform;
    engine::Ref<engine::ParticleSystem> _effect;
    engine::Vector3 _positionOffset{0, -1, 0};
    bool _rotateDirectionWithCharacter = true;  // read by nothing
    MinMax _rotationRange{-360, 360};
    engine::Ref<MorvellaManager> _sbm;
    std::shared_ptr<engine::Texture2D> _pallete;  // read by nothing
    int _flickState = 0;
    engine::Vector2 _coordOffset;  // read by nothing
};

}  // namespace morvella
