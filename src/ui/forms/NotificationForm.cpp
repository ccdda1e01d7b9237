/*
 * Shows a message until OK is clicked: Process raises a flag and polls it each frame, and the
 * click handler lowers it. Texts are set separately and stay on their labels until set again.
 */
#include "ui/forms/NotificationForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(NotificationForm);

void NotificationForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_okButton", _okButton)("_okButtonLabel", _okButtonLabel)("_localizedOkLabel", _localizedOkLabel)(
        "_labels", _labels);
}

void NotificationForm::Start() {
    BaseAnimationForm::Start();
    // The handler is virtual, so an override in a derived form receives the click through this
    // same binding. It must call this class's version to end the wait, as the flag is private.
    MVGlobalExtensions::E_AddClickListener(_okButton.get(), this, &NotificationForm::OnClickedOkButton);
}

void NotificationForm::SetTitle(const std::string& text) {
    if (engine::Text* label = _labels.title()) label->set_text(text);
}

void NotificationForm::SetContent(const std::string& text) {
    if (engine::Text* label = _labels.content()) label->set_text(text);
}

void NotificationForm::SetTitle(LocalizationKey key) {
    if (TMPLocalizedText* label = _labels.localizedTitle()) label->SetLocalizationKey(key);
}

void NotificationForm::SetContent(LocalizationKey key) {
    if (TMPLocalizedText* label = _labels.localizedContent()) label->SetLocalizationKey(key);
}

void NotificationForm::OnClickedOkButton() {
    _isWaiting = false;
}

engine::Routine NotificationForm::Process() {
    _isWaiting = true;
    while (_isWaiting) co_await engine::NextFrame{};
}

}  // namespace morvella
