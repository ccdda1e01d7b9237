#pragma once
// The shared yes/no dialog as start-up and the other callers see it: texts set by key, the
// show routine of every form, then the answer. The base has no labels and answers Yes; the
// form holder of the global scene hands out the real dialog (`ConditionForm`).

#include "core/localization/TMPLocalizedText.h"
#include "core/settings/MVLocalizationSettings.h"
#include "ui/forms/BaseAnimationForm.h"
#include "ui/forms/FormResult.h"
#include "ui/forms/TitleAndContentLabel.h"

namespace morvella {

class BaseConditionForm : public BaseAnimationForm {
public:
    /// The answer of the last show (Yes before any).
    virtual FormResult result() const { return FormResult::Yes; }
    virtual const TitleAndContentLabel& labels() const;
    virtual TMPLocalizedText* localizedYesLabel() const { return nullptr; }
    virtual TMPLocalizedText* localizedNoLabel() const { return nullptr; }

    /// Gives the bundle's title, content, yes and no keys to the texts that exist.
    void SetLocalizationKey(const MVLocalizationSettings::ConditionFormKeys& keys);
};

}  // namespace morvella
