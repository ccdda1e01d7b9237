#pragma once
// An on-screen score number, handed out by its pool: shown with the score's style and points,
// it hides itself (going back to the pool) after `_timeToHideAutomatically` seconds of game time.
//
//   {"type": "UIScorePopupEffect", "_rectTransform": ".", "_scoreLabel": "Label", "_animator": "."}

#include <memory>
#include <string>

#include "core/helpers/SimpleTimer.h"
#include "engine/animation/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UI.h"
#include "stage/scoring/ScoreData.h"

namespace morvella {

class UIScorePopupEffect : public engine::Component {
public:
    engine::RectTransform* rectTransform() const { return _rectTransform.get(); }
    /// Nothing for a missing score, a score without a number, or a missing animator or label;
    /// otherwise the animator integer `_intensityIntName` takes the style, `_showTriggerName`
    /// fires, the label shows the points and the hide countdown starts.
    void Show(const ScoreData* data);
    const SimpleTimer& hideTimer() const { return _hideTimer; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override { _hideTimer = SimpleTimer(); }
    void Update() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Text> _scoreLabel;
    engine::Ref<engine::Animator> _animator;
    std::string _showTriggerName = "Show";
    std::string _intensityIntName = "Combo";
    float _timeToHideAutomatically = 1;
    SimpleTimer _hideTimer;
};

}  // namespace morvella
