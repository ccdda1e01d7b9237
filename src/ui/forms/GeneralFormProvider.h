#pragma once
// The global scene's form holder with its shared dialogs, placed on the global canvas and
// living as long as the process. The getters answer what the scene set (null for none).
//
//   {"type": "GeneralFormProvider", "_condition": "GlobalCanvas/Forms/Condition",
//    "_notification": "GlobalCanvas/Forms/Notification", "_inputField": "GlobalCanvas/Forms/InputName",
//    "_textAreaForm": "GlobalCanvas/Forms/TextArea", "_notificationUp": "GlobalCanvas/Forms/NotificationUp",
//    "_stageRankNotification": "GlobalCanvas/Forms/StageRank", "_rankingValueForm": "GlobalCanvas/Forms/RankingValue"}

#include <string>

#include "ui/forms/BaseGeneralFormProvider.h"
#include "ui/forms/ConditionForm.h"
#include "ui/forms/InputFieldForm.h"
#include "ui/forms/NotificationForm.h"
#include "ui/forms/NotificationUpForm.h"
#include "ui/forms/RankingValueForm.h"
#include "ui/forms/TextAreaForm.h"

namespace morvella {

class GeneralFormProvider : public BaseGeneralFormProvider {
public:
    /// The holder as this type; null when none, or when the scene placed only the base.
    static GeneralFormProvider* instance();

    BaseConditionForm* GetConditionForm() const override { return _condition.get(); }
    BaseNotificationForm* GetNotificationForm() const override { return _notification.get(); }
    InputFieldForm* GetInputFieldForm() const override { return _inputField.get(); }
    TextAreaForm* GetTextAreaForm() const override { return _textAreaForm.get(); }
    NotificationUpForm* GetNotificationUpForm() const override { return _notificationUp.get(); }
    NotificationUpForm* GetStageRankNotificationForm() const override { return _stageRankNotification.get(); }
    RankingValueForm* rankingValueForm() const { return _rankingValueForm.get(); }

    /// Writes the plain title and content labels that exist and shows the notification
    /// dialog; ends at once without one.
    engine::Routine ShowNotificationForm(const std::string& title, const std::string& content);
    /// The same with keys on the localized labels.
    engine::Routine ShowNotificationForm(LocalizationKey title, LocalizationKey content);

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<InputFieldForm> _inputField;
    engine::Ref<NotificationForm> _notification;
    engine::Ref<NotificationUpForm> _notificationUp;
    engine::Ref<NotificationUpForm> _stageRankNotification;
    engine::Ref<ConditionForm> _condition;
    engine::Ref<TextAreaForm> _textAreaForm;
    engine::Ref<RankingValueForm> _rankingValueForm;
};

}  // namespace morvella
