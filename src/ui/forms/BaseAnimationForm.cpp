/*
 * Runs a form's whole show as one routine: activate the root, let the subclass fill it, animate
 * in, wait for `Process()`, animate out, deactivate. `_isInProgress` spans the sequence and keeps
 * a second show, or a late `Start()`, from disturbing it. After each wait up to the hide the
 * routine checks that the form still exists before touching a member.
 */
#include "ui/forms/BaseAnimationForm.h"

#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace morvella {
namespace {
const engine::Logger log{"ui"};
}

MV_REGISTER_COMPONENT(BaseAnimationForm);

void BaseAnimationForm::Reflect(engine::Reflector& r) {
    r("_root", _root)("_animator", _animator)("_canvasGroup", _canvasGroup)(
        "_reactivationLayout", _reactivationLayout)("_showedAnimTrigger", _showedAnimTrigger)(
        "_showedDelay", _showedDelay)("_hiddenAnimTrigger", _hiddenAnimTrigger)("_hiddenDelay", _hiddenDelay);
}

void BaseAnimationForm::Start() {
    // A show can begin before this runs; its root must stay on.
    if (engine::SceneObject* root = _root.get(); root && !_isInProgress) root->SetActive(false);
}

engine::RoutineHandle BaseAnimationForm::ShowOnSelf() {
    return StartRoutine(Show());
}

void BaseAnimationForm::SetInteractable(bool interactable) {
    if (engine::CanvasGroup* group = _canvasGroup.get()) group->set_interactable(interactable);
}

engine::Routine BaseAnimationForm::Process() {
    co_await engine::NextFrame{};
}

engine::Routine BaseAnimationForm::Show() {
    if (_isInProgress || !CheckIfShowable()) co_return;
    if (!_root) {
        if (!_warnedRootless) {
            _warnedRootless = true;
            const std::string name = sceneObject() ? sceneObject()->name() : std::string("?");
            log.Warning("The form on {} has no root; it never shows", name);
        }
        co_return;
    }
    // Has to come after the refusals and before the first wait, because `StartShow` compares the
    // count as soon as the routine has started.
    CountShow();
    // The form may go with its scene while the caller waits.
    const engine::Ref<BaseAnimationForm> self(this);
    // Set before the root goes on, so a `Start()` that runs from here on does not switch it off
    // again.
    _isInProgress = true;
    _root->SetActive(true);
    SetInteractable(true);
    // Unscaled like the real-time delays, so the animation also advances at time scale 0.
    if (engine::Animator* animator = _animator.get())
        animator->set_updateMode(engine::AnimatorUpdateMode::UnscaledTime);
    OnBeganToShow();
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_showedAnimTrigger);
    // Comes after `OnBeganToShow()`, so the layout measures the texts just filled in.
    ReactivateLayout();

    engine::WaitForSecondsRealtime showing(_showedDelay);
    co_await showing;
    if (!self) co_return;
    engine::RoutineHandle process = StartRoutine(Process());
    co_await process;
    if (!self) co_return;

    OnBeganToHide();
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_hiddenAnimTrigger);
    engine::WaitForSecondsRealtime hiding(_hiddenDelay);
    co_await hiding;
    if (!self) co_return;
    _isInProgress = false;
    if (engine::SceneObject* root = _root.get()) root->SetActive(false);
    co_await engine::NextFrame{};
}

void BaseAnimationForm::ReactivateLayout() {
    engine::LayoutGroup* layout = _reactivationLayout.get();
    if (!layout) return;
    layout->set_enabled(false);
    layout->set_enabled(true);
    // Horizontal before vertical, since the height of wrapped text depends on its width.
    layout->CalculateLayoutInputHorizontal();
    layout->CalculateLayoutInputVertical();
    layout->SetLayoutHorizontal();
    layout->SetLayoutVertical();
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
        layout->sceneObject()->GetComponent<engine::RectTransform>());
}

}  // namespace morvella
