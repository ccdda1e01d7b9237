/*
 * Feeds each combo to two independent animators. The screen effect is held back by a timer that
 * Update runs down, while the counter reacts to every call, so a fast combo keeps its number
 * current without restarting the flash.
 */
#include "ui/MainSceneComboUI.h"

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MainSceneComboUI);

void MainSceneComboUI::Reflect(engine::Reflector& r) {
    r("_screenEffectAnimator", _screenEffectAnimator)("_screenEffectShowParam", _screenEffectShowParam)(
        "_screenEffectComboLevelParam", _screenEffectComboLevelParam)(
        "_comboCountAnimator", _comboCountAnimator)("_comboCountShowParam", _comboCountShowParam)(
        "_comboCountLevelParam", _comboCountLevelParam)("_comboCountText", _comboCountText)(
        "_displayCombo", _displayCombo)("_comboLevelOffset", _comboLevelOffset)("_minScreenEffectInterval",
                                                                                _minScreenEffectInterval);
}

void MainSceneComboUI::Update() {
    _intervalTimer.Update(engine::Time::deltaTime());
}

void MainSceneComboUI::ShowComboEffect(int level, int count, int score) {
    if (engine::Animator* effect = _screenEffectAnimator.get(); effect && _intervalTimer.HasFinished()) {
        // The level goes in before the trigger, so the animation that starts sees the new value;
        // with the default offset, level 0 is sent as 1.
        effect->SetInteger(_screenEffectComboLevelParam, level + _comboLevelOffset);
        effect->SetTrigger(_screenEffectShowParam);
        // Restarted only when the effect plays: with 0.1 s, a combo 0.05 s later is skipped and
        // doesn't prolong the wait.
        _intervalTimer.set_time(_minScreenEffectInterval);
    }
    engine::Animator* counter = _comboCountAnimator.get();
    // Without the counter's animator its text is left alone too.
    if (!counter) return;
    if (engine::Text* text = _comboCountText.get())
        text->set_text(std::to_string(_displayCombo == DisplayCombo::Score ? score : count));
    counter->SetInteger(_comboCountLevelParam, level + _comboLevelOffset);
    counter->SetTrigger(_comboCountShowParam);
}

}  // namespace morvella
