/*
 * Runs a text panel whose wait loop and close button share one flag: Process raises it, a click
 * clears it, and the loop ends at its next check.
 */
#include "ui/forms/TextAreaForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TextAreaForm);

void TextAreaForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_labels", _labels)("_contentFitter", _contentFitter)("_closeButton", _closeButton);
}

void TextAreaForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &TextAreaForm::OnClickedClose);
}

void TextAreaForm::SetText(const std::string& text) {
    // Written before the fit, so the fitter works on the new text.
    if (engine::Text* label = _labels.content()) label->set_text(text);
    if (TMPTextAreaSizeFitter* fitter = _contentFitter.get()) fitter->Fit();
}

void TextAreaForm::SetTitle(const std::string& text) {
    if (engine::Text* label = _labels.title()) label->set_text(text);
}

engine::Routine TextAreaForm::Process() {
    // Raised on each run, because the previous close left it false and the loop would end at once.
    _isShowing = true;
    if (TMPTextAreaSizeFitter* fitter = _contentFitter.get()) fitter->Fit();
    co_await engine::NextFrame{};
    if (TMPTextAreaSizeFitter* fitter = _contentFitter.get()) fitter->FitVerticalSize();
    while (_isShowing) co_await engine::NextFrame{};
}

}  // namespace morvella
