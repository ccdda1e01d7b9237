#pragma once
// The shared yes/no dialog as start-up and the other callers see it: texts set by key, a
// show routine the caller runs to its end, then the answer. The base shows nothing, ends
// its show at once and answers Yes; the form holder of the global scene hands out the real
// dialog.

#include "core/localization/TMPLocalizedText.h"
#include "core/settings/MVLocalizationSettings.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "ui/forms/FormResult.h"
#include "ui/forms/TitleAndContentLabel.h"

namespace morvella {

class BaseConditionForm : public engine::Component {
public:
    /// Shows the dialog, waits for the answer and hides it; run it on the caller's component.
    virtual engine::Routine Show();
    /// The answer of the last showing (Yes before any).
    virtual FormResult result() const { return FormResult::Yes; }
    virtual const TitleAndContentLabel& labels() const;
    virtual TMPLocalizedText* localizedYesLabel() const { return nullptr; }
    virtual TMPLocalizedText* localizedNoLabel() const { return nullptr; }

    /// Gives the bundle's title, content, yes and no keys to the texts that exist.
    void SetLocalizationKey(const MVLocalizationSettings::ConditionFormKeys& keys);
};

}  // namespace morvella
