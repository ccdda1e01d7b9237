#pragma once
// The stage's camera rig: the first adjuster follows the chain's lower end in world space
// (characters near the head weigh most, kept off the side walls), the second, hung under it
// with the camera, keeps the head at `camBaseYPosition` half-heights of the view; the camera's
// size eases toward what the game states and joining characters ask for. It moves nothing
// until tracking is switched on.
//
//   {"type": "MorvellaCameraAdjuster", "firstAdjuster": "Rig", "secondAdjuster": "Rig/Arm",
//    "cam": "Rig/Arm/Main Camera", "initialZoomSize": 6}

#include "core/helpers/SimpleTimer.h"
#include "core/interp/IntrpFloat.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace morvella {

class MorvellaManager;
class PeltoCharacter;

class MorvellaCameraAdjuster : public engine::Component {
public:
    enum class UpdateType : int { Normal = 0, Late = 1, Fixed = 2 };

    /// Eases the camera's size from its current size to `size` over `delay` seconds.
    void SetCameraSize(float size, float delay);
    /// At once for `delay` <= 0; else eases from the rig's starting base height over `delay` s.
    void SetCamBaseYPosition(float baseYPosition, float delay);
    void ResetAdjuster();

    float camBaseYPosition() const { return camBaseYPosition_; }
    engine::Vector2 internalFirstLerpPower() const { return _internalFirstLerpPower; }
    engine::Vector2 internalSecondLerpPower() const { return _internalSecondLerpPower; }
    engine::Vector3 firstAdjusterTargetPosition() const { return _firstAdjusterTargetPosition; }
    engine::Camera* cam() const { return _cam.get(); }
    engine::Transform* firstAdjuster() const { return _firstAdjuster.get(); }

    /// The horizontal aim for the given characters, head first, before the wall clamp.
    float WeightedAimX(const std::vector<engine::Ref<PeltoCharacter>>& characters) const;
    /// The wall clamp: with the view wider than the walls' space the bounds cross; the upper
    /// bound wins when `x` is at least the lower one.
    static float ClampBetweenWalls(float x, float halfWidth, float wallPosition, float wallOffset);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void OnConnectCharacter(PeltoCharacter* character);
    void WorkStep(float dt);

    UpdateType _updateType = UpdateType::Normal;
    engine::Ref<engine::Transform> _firstAdjuster;
    engine::Ref<engine::Transform> _secondAdjuster;
    engine::Ref<engine::Camera> _cam;
    engine::Vector2 _firstLerpPower{10, 10};
    engine::AnimationCurve _lerpPowerCurveOnConnection = engine::AnimationCurve::EaseInOut(0, 1, 1, 0.1f);
    float _sideWallPosition = 25;
    float _sideWallOffset = 1;
    float _maxYDiff = 10;
    engine::Vector2 _secondLerpPower{10, 10};
    float camBaseYPosition_ = 0.8f;
    engine::Vector3 _firstAdjusterInitialPosition{};
    engine::Vector3 _secondAdjusterInitialPosition{};
    float _initialZoomSize = 10;
    IntrpFloat _camSizeIntrp{0, 0, IntrpType::EaseInOut};
    IntrpFloat _camBaseYPositionIntrp{0, 0, IntrpType::EaseInOut};
    engine::Ref<MorvellaManager> _mvm;
    engine::Vector3 _firstAdjusterTargetPosition{};
    engine::Vector3 _secondAdjusterTargetPosition{};
    SimpleTimer _lerpPowerTimerOnConnection;
    engine::Vector2 _internalFirstLerpPower{10, 10};
    engine::Vector2 _internalSecondLerpPower{10, 10};
};

}  // namespace morvella
