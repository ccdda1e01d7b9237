#pragma once
// The base of every form: a caller runs `Show()` on its own component and waits for it. The
// form activates its root, plays "Show", waits, runs its own wait for the player (`Process()`,
// on the form's component), plays "Hide", waits, deactivates the root and leaves its outcome.
// The delays are real time, so forms work while the game is paused. The hooks come in the
// order the show calls them.
//
//   {"type": "ConditionForm", "_root": "Dialog/Root", "_animator": "Dialog/Root",
//    "_canvasGroup": "Dialog/Root", "_reactivationLayout": "Dialog/Root/Panel"}

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/forms/BaseForm.h"

namespace morvella {

class BaseAnimationForm : public BaseForm {
public:
    /// The show sequence. Refused (ending in the frame it started, changing nothing) while a
    /// show runs, when `CheckIfShowable()` answers false or when the form has no root. Ends one
    /// frame after the root went off.
    engine::Routine Show() override;
    engine::RoutineHandle ShowOnSelf() override;
    /// Switches the group's interactable flag; nothing without a group.
    virtual void SetInteractable(bool interactable);
    /// The form's own wait for the player; one frame in this base.
    virtual engine::Routine Process();
    /// False refuses the show.
    virtual bool CheckIfShowable() { return true; }
    /// After the root went on, before the show trigger: forms fill their labels here.
    virtual void OnBeganToShow() {}
    /// After `Process()` ended, before the hide trigger: forms copy their outcome here.
    virtual void OnBeganToHide() {}

    /// Lays out again content filled while the root was inactive, on both axes.
    void ReactivateLayout();

    engine::SceneObject* root() const { return _root.get(); }
    engine::Animator* animator() const { return _animator.get(); }
    void set_animator(engine::Animator* animator) { _animator = animator; }
    engine::CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }
    const std::string& showedAnimTrigger() const { return _showedAnimTrigger; }
    void set_showedAnimTrigger(std::string trigger) { _showedAnimTrigger = std::move(trigger); }
    /// Real seconds between the show trigger and `Process()`.
    float showedDelay() const { return _showedDelay; }
    void set_showedDelay(float seconds) { _showedDelay = seconds; }
    const std::string& hiddenAnimTrigger() const { return _hiddenAnimTrigger; }
    void set_hiddenAnimTrigger(std::string trigger) { _hiddenAnimTrigger = std::move(trigger); }
    /// Real seconds between the hide trigger and the root going off.
    float hiddenDelay() const { return _hiddenDelay; }
    void set_hiddenDelay(float seconds) { _hiddenDelay = seconds; }

    /// From the first step of a show to the deactivated root.
    bool isInProgress() const { return _isInProgress; }

    void Reflect(engine::Reflector& r) override;

protected:
    /// Deactivates the root unless a show runs; forms with a start step of their own call it first.
    void Start() override;

    engine::Ref<engine::SceneObject> _root;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::LayoutGroup> _reactivationLayout;
    std::string _showedAnimTrigger = "Show";
    float _showedDelay = 0.5f;
    std::string _hiddenAnimTrigger = "Hide";
    float _hiddenDelay = 0.5f;
    bool _isInProgress = false;

private:
    bool _warnedRootless = false;
};

}  // namespace morvella
