/*
 * Gives callers one place to reach the shared dialogs, and shows a notification in a single call.
 * Each overload fills the labels, starts the dialog's Show routine on this component and waits for
 * it, so the caller's routine resumes only when that one has ended.
 */
#include "ui/forms/GeneralFormProvider.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GeneralFormProvider);
MV_REGISTER_COMPONENT(NotificationUpForm);
MV_REGISTER_COMPONENT(RankingValueForm);

GeneralFormProvider* GeneralFormProvider::instance() {
    // The cast gives null for a null holder as well as for one of another type, so one test covers
    // both.
    return dynamic_cast<GeneralFormProvider*>(BaseGeneralFormProvider::instance());
}

void GeneralFormProvider::Reflect(engine::Reflector& r) {
    r("_inputField", _inputField)("_notification", _notification)("_notificationUp", _notificationUp)(
        "_stageRankNotification", _stageRankNotification)("_condition", _condition)(
        "_textAreaForm", _textAreaForm)("_rankingValueForm", _rankingValueForm);
}

engine::Routine GeneralFormProvider::ShowNotificationForm(const std::string& title,
                                                          const std::string& content) {
    NotificationForm* form = _notification.get();
    if (!form) co_return;
    // Written before Show starts, so the dialog does not open with an earlier call's text.
    form->SetTitle(title);
    form->SetContent(content);
    engine::RoutineHandle showing = StartRoutine(form->Show());
    co_await showing;
}

engine::Routine GeneralFormProvider::ShowNotificationForm(LocalizationKey title, LocalizationKey content) {
    NotificationForm* form = _notification.get();
    if (!form) co_return;
    form->SetTitle(title);
    form->SetContent(content);
    engine::RoutineHandle showing = StartRoutine(form->Show());
    co_await showing;
}

}  // namespace morvella
