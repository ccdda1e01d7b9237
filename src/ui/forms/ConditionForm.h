#pragma once
// The yes/no dialog. Yes (when `IsValidCondition()` allows it), No or a click on the
// background ends the wait and leaves the answer in `result`, which keeps the last show's
// answer (Yes before any). A click during the show delay is overwritten: the wait starts anew
// when `Process()` begins. With auto-hide off, clicks are only published and the dialog stays
// until `Hide()`.
//
//   {"type": "ConditionForm", "_root": "Condition/Root", "_animator": "Condition/Root",
//    "_yesButton": "Condition/Root/Panel/Yes", "_noButton": "Condition/Root/Panel/No",
//    "_backgroundClickDetector": "Condition/Root/Background",
//    "_labels": {"_localizedTitle": "Condition/Root/Panel/Title", "_localizedContent": "..."}}

#include "engine/streams/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/forms/BaseConditionForm.h"

namespace morvella {

class ConditionForm : public BaseConditionForm {
public:
    FormResult result() const override { return _result; }
    void set_result(FormResult result) { _result = result; }
    const TitleAndContentLabel& labels() const override { return _labels; }
    TMPLocalizedText* localizedYesLabel() const override { return _localizedYesLabel.get(); }
    TMPLocalizedText* localizedNoLabel() const override { return _localizedNoLabel.get(); }
    engine::Button* yesButton() const { return _yesButton.get(); }
    engine::Text* yesButtonLabel() const { return _yesButtonLabel.get(); }
    engine::Button* noButton() const { return _noButton.get(); }
    engine::Text* noButtonLabel() const { return _noButtonLabel.get(); }
    bool isWaiting() const { return _isWaiting; }
    void set_isWaiting(bool waiting) { _isWaiting = waiting; }

    /// One answer per show with auto-hide on, one per click with it off.
    engine::Observable<FormResult> GetResultObservable() const { return _resultObservable.AsObservable(); }
    void SetAutoHideMode(bool autoHideMode) { _autoHideMode = autoHideMode; }
    /// Switches auto-hide back on and ends the wait.
    void Hide();

    void OnClickedYesButton();
    void OnClickedNoButton();

    engine::Routine Process() override;
    /// False refuses a Yes.
    virtual bool IsValidCondition() { return true; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Button> _backgroundClickDetector;
    engine::Ref<engine::Button> _yesButton;
    engine::Ref<engine::Text> _yesButtonLabel;
    engine::Ref<TMPLocalizedText> _localizedYesLabel;
    engine::Ref<engine::Button> _noButton;
    engine::Ref<engine::Text> _noButtonLabel;
    engine::Ref<TMPLocalizedText> _localizedNoLabel;
    TitleAndContentLabel _labels;
    engine::Subject<FormResult> _resultObservable;
    bool _isWaiting = false;
    FormResult _result = FormResult::Yes;
    bool _autoHideMode = true;
};

}  // namespace morvella
