/*
 * Plays a score number and switches its object off after a set time. Show feeds the animator and
 * label and starts the countdown, which Update runs down.
 */
#include "stage/scoring/UIScorePopupEffect.h"

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(UIScorePopupEffect);

void UIScorePopupEffect::Reflect(engine::Reflector& r) {
    r("_rectTransform", _rectTransform)("_scoreLabel", _scoreLabel)("_animator", _animator)(
        "_showTriggerName", _showTriggerName)("_intensityIntName", _intensityIntName)(
        "_timeToHideAutomatically", _timeToHideAutomatically);
}

void UIScorePopupEffect::Show(const ScoreData* data) {
    if (!data || data->popupEffectType == PopupEffectType::None) return;
    engine::Animator* animator = _animator.get();
    engine::Text* label = _scoreLabel.get();
    if (!animator || !label) return;
    // The style is set before the trigger so that the animation it starts can already read it.
    animator->SetInteger(_intensityIntName, static_cast<int>(data->popupEffectType));
    animator->SetTrigger(_showTriggerName);
    // A cost shows its minus sign, as in "-50"; a gain gets no plus.
    label->set_text(std::to_string(data->score));
    _hideTimer.set_time(_timeToHideAutomatically);
}

void UIScorePopupEffect::Update() {
    // A finished timer is left alone, so the object is switched off once per countdown.
    if (_hideTimer.HasFinished()) return;
    if (_hideTimer.Update(engine::Time::deltaTime())) sceneObject()->SetActive(false);
}

}  // namespace morvella
