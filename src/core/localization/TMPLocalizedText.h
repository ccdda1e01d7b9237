#pragma once
// A label that shows one text key in the current language with that language's font and
// material. It applies itself when enabled (by default), optionally at its first frame, and
// whenever its key or font role is set. The translation can be a format filled with
// `_insertionText`, and the result put into `_formatRule`'s "{0}".
//
//   {"type": "TMPLocalizedText", "_localizationKey": "BUTTON_OK", "_languageFontType": 0}

#include <string>

#include "core/localization/LocalizableBase.h"
#include "engine/scene/Object.h"
#include "engine/ui/UI.h"

namespace morvella {

class TMPLocalizedText : public LocalizableBase {
public:
    void ApplySelf() override;
    void ApplyByProvider(const LocalizationProvider* provider, bool overrideText, bool overrideFont,
                         bool overrideMaterial) override;
    void SetFontType(LanguageFontTypes fontType) override;
    void SetLocalizationKey(LocalizationKey key) override;
    using LocalizableBase::SetLocalizationKey;
    /// A label whose text code sets (text override off, or no key) keeps it on a language change.
    bool TakesTextFromKey() const override { return _overrideText && _localizationKey != LocalizationKey{}; }

    engine::Text* target() const { return _target.get(); }
    void set_target(engine::Text* target) { _target = target; }
    LocalizationKey localizationKey() const { return _localizationKey; }
    LanguageFontTypes languageFontType() const { return _languageFontType; }

    bool enableInsertion() const { return _enableInsertion; }
    void set_enableInsertion(bool enable) { _enableInsertion = enable; }
    const std::string& insertionText() const { return _insertionText; }
    void set_insertionText(std::string text) { _insertionText = std::move(text); }
    bool enableFormat() const { return _enableFormat; }
    void set_enableFormat(bool enable) { _enableFormat = enable; }
    const std::string& formatRule() const { return _formatRule; }
    void set_formatRule(std::string rule) { _formatRule = std::move(rule); }

    bool applyOnStart() const { return _applyOnStart; }
    void set_applyOnStart(bool apply) { _applyOnStart = apply; }
    bool applyOnEnable() const { return _applyOnEnable; }
    void set_applyOnEnable(bool apply) { _applyOnEnable = apply; }
    bool overrideText() const { return _overrideText; }
    void set_overrideText(bool value) { _overrideText = value; }
    bool overrideFont() const { return _overrideFont; }
    void set_overrideFont(bool value) { _overrideFont = value; }
    bool overrideMaterial() const { return _overrideMaterial; }
    void set_overrideMaterial(bool value) { _overrideMaterial = value; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    engine::Ref<engine::Text> _target;
    LocalizationKey _localizationKey{};
    LanguageFontTypes _languageFontType = LanguageFontTypes::UI;
    bool _enableInsertion = false;
    std::string _insertionText;
    bool _enableFormat = false;
    std::string _formatRule;
    bool _applyOnStart = false;
    bool _applyOnEnable = true;
    bool _overrideText = true;
    bool _overrideFont = true;
    bool _overrideMaterial = true;
};

}  // namespace morvella
