#pragma once
// The one-button dialog: shows its texts and waits for OK, anew at every show.
//
//   {"type": "NotificationForm", "_root": "Notification/Root", "_animator": "Notification/Root",
//    "_okButton": "Notification/Root/Panel/OK", "_localizedOkLabel": "Notification/Root/Panel/OK/Label",
//    "_labels": {"_localizedTitle": "...", "_localizedContent": "..."}}

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/forms/BaseNotificationForm.h"

namespace morvella {

class NotificationForm : public BaseNotificationForm {
public:
    const TitleAndContentLabel& labels() const override { return _labels; }
    TMPLocalizedText* localizedOkLabel() const override { return _localizedOkLabel.get(); }
    engine::Button* okButton() const { return _okButton.get(); }
    engine::Text* okButtonLabel() const { return _okButtonLabel.get(); }

    /// Plain text into the plain label, when it exists.
    void SetTitle(const std::string& text);
    void SetContent(const std::string& text);
    /// A key on the localized label, when it exists.
    void SetTitle(LocalizationKey key);
    void SetContent(LocalizationKey key);

    /// Ends the wait.
    virtual void OnClickedOkButton();
    engine::Routine Process() override;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Button> _okButton;
    engine::Ref<engine::Text> _okButtonLabel;
    engine::Ref<TMPLocalizedText> _localizedOkLabel;
    TitleAndContentLabel _labels;
    bool _isWaiting = false;
};

}  // namespace morvella
