#pragma once
// The shared one-button dialog as start-up and the other callers see it: texts set by key
// and a show routine that ends once the player has confirmed. The base shows nothing and
// ends its show at once; the form holder of the global scene hands out the real dialog.

#include "core/localization/TMPLocalizedText.h"
#include "core/settings/MVLocalizationSettings.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "ui/forms/TitleAndContentLabel.h"

namespace morvella {

class BaseNotificationForm : public engine::Component {
public:
    /// Shows the dialog, waits for the confirmation and hides it; run it on the caller's component.
    virtual engine::Routine Show();
    virtual const TitleAndContentLabel& labels() const;
    virtual TMPLocalizedText* localizedOkLabel() const { return nullptr; }

    /// Gives the bundle's title, content and confirm keys to the texts that exist.
    void SetLocalizationKey(const MVLocalizationSettings::NotificationFormKeys& keys);
};

}  // namespace morvella
