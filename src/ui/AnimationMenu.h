#pragma once
// A menu bar that shows and hides by animator triggers and switches its controls through its
// canvas group; shown at once when it starts unless told otherwise. Menus that extend the
// start behaviour run this one first.
//
//   {"type": "AnimationMenu", "group": ".", "animator": ".", "showOnStart": true}

#include <string>

#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/BaseMenu.h"

namespace morvella {

class AnimationMenu : public BaseMenu {
public:
    engine::CanvasGroup* group() const { return _group.get(); }

    void Show() override { Fire(_showTrigger); }
    void ShowImmediate() override { Fire(_showImmediateTrigger); }
    void Hide() override { Fire(_hideTrigger); }
    void HideImmediate() override { Fire(_hideImmediateTrigger); }
    void TurnUIElementOn() override;
    void TurnUIElementOff() override;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void Fire(const std::string& trigger);

    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<engine::Animator> _animator;
    std::string _showTrigger = "Show";
    std::string _showImmediateTrigger = "Show Immediate";
    std::string _hideTrigger = "Hide";
    std::string _hideImmediateTrigger = "Hide Immediate";
    bool _showOnStart = true;
};

}  // namespace morvella
