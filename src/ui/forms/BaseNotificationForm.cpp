/*
 * Supplies the base dialog's empty labels and passes title, content and confirm keys to the texts
 * that the virtual getters return.
 */
#include "ui/forms/BaseNotificationForm.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseNotificationForm);

const TitleAndContentLabel& BaseNotificationForm::labels() const {
    // Static, so the returned reference stays valid after the call.
    static const TitleAndContentLabel none;
    return none;
}

void BaseNotificationForm::SetLocalizationKey(const MVLocalizationSettings::NotificationFormKeys& keys) {
    keys.SetLocalizationKey(labels().localizedTitle(), labels().localizedContent(), localizedOkLabel());
}

}  // namespace morvella
