/*
 * Puts a key's translation, font and material on a label. The enable and start hooks and the two
 * setters go through ApplySelf, which passes the main provider and the component's own override
 * flags to ApplyByProvider. A caller with another provider or other flags can call ApplyByProvider
 * directly.
 */
#include "core/localization/TMPLocalizedText.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "core/localization/LocalizationProvider.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"localization"};

// A role without a name is shown by its number, so the log line still identifies it.
std::string FontTypeLabel(LanguageFontTypes type) {
    std::string_view name = LanguageFontTypeName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

}  // namespace

MV_REGISTER_COMPONENT(TMPLocalizedText);

void TMPLocalizedText::Reflect(engine::Reflector& r) {
    r("_target", _target)("_localizationKey", _localizationKey)("_languageFontType", _languageFontType)(
        "_enableInsertion", _enableInsertion)("_insertionText", _insertionText)(
        "_enableFormat", _enableFormat)("_formatRule", _formatRule)("_applyOnStart", _applyOnStart)(
        "_applyOnEnable", _applyOnEnable)("_overrideText", _overrideText)("_overrideFont", _overrideFont)(
        "_overrideMaterial", _overrideMaterial);
}

void TMPLocalizedText::Awake() {
    // A target that is already set wins; otherwise the label on the same object is used.
    if (!_target) _target = sceneObject()->GetComponent<engine::Text>();
}

void TMPLocalizedText::OnEnable() {
    if (_applyOnEnable) ApplySelf();
}

void TMPLocalizedText::Start() {
    if (_applyOnStart) ApplySelf();
}

// Without a main provider nothing changes, but values stored by the setters remain for the next
// apply.
void TMPLocalizedText::ApplySelf() {
    if (const LocalizationProvider* provider = LocalizationProvider::main())
        ApplyByProvider(provider, _overrideText, _overrideFont, _overrideMaterial);
}

void TMPLocalizedText::SetFontType(LanguageFontTypes fontType) {
    _languageFontType = fontType;
    ApplySelf();
}

void TMPLocalizedText::SetLocalizationKey(LocalizationKey key) {
    _localizationKey = key;
    ApplySelf();
}

void TMPLocalizedText::ApplyByProvider(const LocalizationProvider* provider, bool overrideText,
                                       bool overrideFont, bool overrideMaterial) {
    engine::Text* label = _target.get();
    if (!provider || !label) return;

    // Without the language's font the label keeps the one it has.
    TMP_LanguageFontData fontData;
    if (!provider->TryGetLanguageFontData(_languageFontType, fontData)) {
        log.Error("Language Font Type {} is not exist.", FontTypeLabel(_languageFontType));
    } else {
        // Set only when different, and an empty font or material leaves the label's own in place.
        if (overrideFont && fontData.font && label->font() != fontData.font) label->set_font(fontData.font);
        if (overrideMaterial && fontData.mat && label->material() != fontData.mat)
            label->set_material(fontData.mat);
    }
    if (!overrideText) return;

    std::string text;
    if (!provider->TryGetText(_localizationKey, text))
        log.Error("Localization key {} is not exist.", LocalizationKeyLabel(_localizationKey));
    // Covers a missing key and an empty translation alike, so the label never takes over a blank
    // translation.
    if (text.empty()) text = LocalizationProvider::kUnknownText;
    // The order matters: "Level {0}" with the insertion "5" becomes "Level 5", and the rule "- {0}
    // -" then makes it "- Level 5 -".
    if (_enableInsertion) text = MVGlobalExtensions::E_Format(text, _insertionText);
    if (_enableFormat) text = MVGlobalExtensions::E_Format(_formatRule, text);
    label->set_text(std::move(text));
}

}  // namespace morvella
