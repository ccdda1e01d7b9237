/*
 * Supplies the base dialog's empty labels and passes a bundle of keys to whatever texts the
 * virtual getters return, so a subclass only overrides the getters.
 */
#include "ui/forms/BaseConditionForm.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseConditionForm);

const TitleAndContentLabel& BaseConditionForm::labels() const {
    // Static because callers receive a reference that must outlive the call.
    static const TitleAndContentLabel none;
    return none;
}

void BaseConditionForm::SetLocalizationKey(const MVLocalizationSettings::ConditionFormKeys& keys) {
    keys.SetLocalizationKey(labels().localizedTitle(), labels().localizedContent(), localizedYesLabel(),
                            localizedNoLabel());
}

}  // namespace morvella
