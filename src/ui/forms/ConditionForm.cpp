/*
 * Turns clicks on three buttons into one stored answer. The handlers then either lower the flag
 * that Process polls each frame or, with auto-hide off, publish at once and leave the dialog open.
 * Derived forms can refuse a Yes through IsValidCondition.
 */
#include "ui/forms/ConditionForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ConditionForm);

void ConditionForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_backgroundClickDetector", _backgroundClickDetector)("_yesButton", _yesButton)(
        "_yesButtonLabel", _yesButtonLabel)("_localizedYesLabel", _localizedYesLabel)("_noButton", _noButton)(
        "_noButtonLabel", _noButtonLabel)("_localizedNoLabel", _localizedNoLabel)("_labels", _labels)(
        "_autoHideMode", _autoHideMode);
}

void ConditionForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_yesButton.get(), this, &ConditionForm::OnClickedYesButton);
    MVGlobalExtensions::E_AddClickListener(_noButton.get(), this, &ConditionForm::OnClickedNoButton);
    MVGlobalExtensions::E_AddClickListener(_backgroundClickDetector.get(), this,
                                           &ConditionForm::OnClickedNoButton);
}

void ConditionForm::OnClickedYesButton() {
    // A refused Yes changes neither the stored answer nor the wait, so the dialog stays open for
    // another try.
    if (!IsValidCondition()) return;
    _result = FormResult::Yes;
    if (_autoHideMode)
        _isWaiting = false;
    else
        _resultObservable.OnNext(_result);
}

void ConditionForm::OnClickedNoButton() {
    _result = FormResult::No;
    if (_autoHideMode)
        _isWaiting = false;
    else
        _resultObservable.OnNext(_result);
}

void ConditionForm::Hide() {
    // Auto-hide is switched on before the wait ends, so Process publishes the last stored answer
    // as it finishes.
    _autoHideMode = true;
    _isWaiting = false;
}

engine::Routine ConditionForm::Process() {
    _isWaiting = true;
    while (_isWaiting) co_await engine::NextFrame{};
    if (_autoHideMode) _resultObservable.OnNext(_result);
}

}  // namespace morvella
