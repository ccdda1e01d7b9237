#pragma once
// The stage's hoop combo display: a screen effect at most once per `minScreenEffectInterval`
// seconds of game time (the first always), and the combo's count or score on its own animator.
//
//   {"type": "MainSceneComboUI", "_screenEffectAnimator": "HUD/ComboFlash",
//    "_screenEffectShowParam": "Show", "_screenEffectComboLevelParam": "Level",
//    "_comboCountAnimator": ".", "_comboCountShowParam": "Show", "_comboCountLevelParam": "Level",
//    "_comboCountText": "./Label", "_displayCombo": 0}

#include <string>

#include "core/helpers/SimpleTimer.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "ui/BaseMainSceneComboUI.h"

namespace morvella {

class MainSceneComboUI : public BaseMainSceneComboUI {
public:
    enum class DisplayCombo { Count = 0, Score = 1 };

    void ShowComboEffect(int level, int count, int score) override;

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    engine::Ref<engine::Animator> _screenEffectAnimator;
    std::string _screenEffectShowParam = "Show";
    std::string _screenEffectComboLevelParam = "Level";
    engine::Ref<engine::Animator> _comboCountAnimator;
    std::string _comboCountShowParam = "Show";
    std::string _comboCountLevelParam = "Level";
    engine::Ref<engine::Text> _comboCountText;
    DisplayCombo _displayCombo = DisplayCombo::Count;
    int _comboLevelOffset = 1;
    float _minScreenEffectInterval = 0.1f;
    SimpleTimer _intervalTimer;
};

}  // namespace morvella
