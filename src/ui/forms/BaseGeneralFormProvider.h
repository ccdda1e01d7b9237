#pragma once
// The global scene's form holder as its callers see it: the shared dialogs, the same instances
// on every call. The base holds none (each answers null), so a caller's step that needs a
// dialog does nothing; the scene file places the real holder (`GeneralFormProvider`).

#include "core/singletons/Singleton.h"
#include "ui/forms/BaseConditionForm.h"
#include "ui/forms/BaseNotificationForm.h"

namespace morvella {

class InputFieldForm;
class NotificationUpForm;
class TextAreaForm;

class BaseGeneralFormProvider : public Global::Singleton<BaseGeneralFormProvider> {
public:
    virtual BaseConditionForm* GetConditionForm() const { return nullptr; }
    virtual BaseNotificationForm* GetNotificationForm() const { return nullptr; }
    virtual InputFieldForm* GetInputFieldForm() const { return nullptr; }
    virtual TextAreaForm* GetTextAreaForm() const { return nullptr; }
    /// The rank-change notices of a statistic.
    virtual NotificationUpForm* GetNotificationUpForm() const { return nullptr; }
    /// The rank-change notices of a stage leaderboard.
    virtual NotificationUpForm* GetStageRankNotificationForm() const { return nullptr; }
};

}  // namespace morvella
