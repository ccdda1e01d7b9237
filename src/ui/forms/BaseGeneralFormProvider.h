#pragma once
// The global scene's form holder as its callers see it: the shared yes/no and one-button
// dialogs, the same instances on every call. The base holds none (both answer null), so a
// caller's step that needs a dialog does nothing; the scene file places the real holder.

#include "core/singletons/Singleton.h"
#include "ui/forms/BaseConditionForm.h"
#include "ui/forms/BaseNotificationForm.h"

namespace morvella {

class BaseGeneralFormProvider : public Global::Singleton<BaseGeneralFormProvider> {
public:
    virtual BaseConditionForm* GetConditionForm() const { return nullptr; }
    virtual BaseNotificationForm* GetNotificationForm() const { return nullptr; }
};

}  // namespace morvella
