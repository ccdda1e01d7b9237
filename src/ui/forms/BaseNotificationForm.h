#pragma once
// The shared one-button dialog as start-up and the other callers see it: texts set by key and
// the show routine of every form, which ends once the player has confirmed. The base has no
// labels; the form holder of the global scene hands out the real dialog (`NotificationForm`).

#include "core/localization/TMPLocalizedText.h"
#include "core/settings/MVLocalizationSettings.h"
#include "ui/forms/BaseAnimationForm.h"
#include "ui/forms/TitleAndContentLabel.h"

namespace morvella {

class BaseNotificationForm : public BaseAnimationForm {
public:
    virtual const TitleAndContentLabel& labels() const;
    virtual TMPLocalizedText* localizedOkLabel() const { return nullptr; }

    /// Gives the bundle's title, content and confirm keys to the texts that exist.
    void SetLocalizationKey(const MVLocalizationSettings::NotificationFormKeys& keys);
};

}  // namespace morvella
