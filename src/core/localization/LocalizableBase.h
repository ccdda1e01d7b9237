#pragma once
// The base of localizable interface elements: each knows how to show itself in the current
// language. Every operation does nothing here.

#include <string_view>

#include "core/localization/LanguageFontTypes.h"
#include "core/localization/LocalizationKey.h"
#include "engine/scene/Component.h"

namespace morvella {

class LocalizationProvider;

class LocalizableBase : public engine::Component {
public:
    virtual void ApplySelf() {}
    virtual void ApplyByProvider(const LocalizationProvider* provider, bool overrideText, bool overrideFont,
                                 bool overrideMaterial) {}
    virtual void SetFontType(LanguageFontTypes fontType) {}
    virtual void SetLocalizationKey(LocalizationKey key) {}
    virtual void SetLocalizationKey(std::string_view format, LocalizationKey key) {}
    /// Whether a change of language replaces the element's text (it shows its key's text).
    virtual bool TakesTextFromKey() const { return false; }
};

}  // namespace morvella
