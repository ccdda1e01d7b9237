#pragma once
// A floating text: shown at a screen point, it rises `moveDistance` and fades along its
// curves over `hideTime` seconds of game time, then switches itself off and is free in its
// pool again.
//
//   {"type": "FlowTextUI", "label": "./Text", "hideTime": 2, "moveDistance": 120}

#include <string>

#include "core/pools/PoolableObject.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace morvella {

class FlowTextUI : public RefinedUnit::PoolableObject {
public:
    bool isShown() const { return _isShown; }
    engine::Vector2 basePosition() const { return _basePosition; }

    /// At the main camera's screen point of `worldPosition`.
    void Show(const std::string& text, engine::Vector3 worldPosition);
    /// The same, the point kept inside 0.1..0.9 of the viewport.
    void ShowInsideCamera(const std::string& text, engine::Vector3 worldPosition);
    void ShowInScreenPosition(const std::string& text, engine::Vector2 position);

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    engine::Ref<engine::Text> _label;
    float _hideTime = 2;
    float _elapsedTime = 0;
    engine::AnimationCurve _positionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve _alphaCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _moveDistance = 100;
    engine::Vector2 _basePosition{0, 0};
    bool _isShown = false;
};

}  // namespace morvella
