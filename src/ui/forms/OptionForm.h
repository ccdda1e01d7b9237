#pragma once
// The map's settings dialog: language, sound effects, music, rank notices, tutorials, the
// analytics consent (toggle and privacy button both ask again), the legal notice (Japanese
// only), the credits and the version. The opener fills it from the save before the show;
// each toggle writes the save at once, the language when the dialog hides. A sub-dialog locks
// the form while it shows.
//
//   {"type": "OptionForm", "_root": "./Root", "_languageSelector": "./Root/Panel/Language",
//    "_sfxToggleButton": "./Root/Panel/SFX", "_closeButton": "./Root/Panel/Close", ...}

#include "core/localization/LanguageCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/LanguageSelector.h"
#include "ui/ToggleButton.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class OptionForm : public BaseAnimationForm {
public:
    LanguageSelector* languageSelector() const { return _languageSelector.get(); }
    ToggleButton* sfxToggleButton() const { return _sfxToggleButton.get(); }
    ToggleButton* bgmToggleButton() const { return _bgmToggleButton.get(); }
    ToggleButton* rankUpNotificationToggleButton() const { return _rankUpNotificationToggleButton.get(); }
    ToggleButton* tutorialToggleButton() const { return _tutorialToggleButton.get(); }
    ToggleButton* privacySettingsToggleButton() const { return _privacySettingsToggleButton.get(); }
    engine::Button* privacyPolicyButton() const { return _privacyPolicyButton.get(); }
    engine::Button* commersialTransactionButton() const { return _commersialTransactionButton.get(); }
    engine::Button* creditsButton() const { return _creditsButton.get(); }
    engine::Button* closeButton() const { return _closeButton.get(); }
    engine::Text* versionLabel() const { return _versionLabel.get(); }
    bool isShowing() const { return _isShowing; }

    /// The selector and the toggles from the save, without events.
    void SetIndicatedWithSaveData();
    void OnBeganToShow() override;
    engine::Routine Process() override;
    void OnBeganToHide() override;
    /// The legal-notice button is there for Japanese only.
    void ApplyLangCode(LanguageCode langCode);
    void ApplyVersionLabel();

    void OnLanguageSelectorChanged(LanguageCode code);
    void OnSFXToggleChanged(bool value);
    void OnBGMToggleChanged(bool value);
    void OnRankAlertToggleChanged(bool value);
    void OnTutorialToggleChanged(bool value);
    void OnPrivacySettingsToggleChanged(bool value);
    /// Wired to no control.
    void OnAnalyticsToggleChanged(bool value);
    void OnClickedPrivacyPolicyButton();
    void OnClickedCommercialTransactionButton();
    void OnClickedCreditsButton();
    /// Wired to no control; asks and changes nothing whatever the answer.
    void OnClickedClearSaveDataButton();
    void OnClickedCloseButton() { _isShowing = false; }

    /// The consent question: an explicit Yes turns analytics on, No off; a refused show or
    /// any other answer leaves the saved value.
    engine::Routine PrivacyPolicyProcess();
    engine::Routine CommercialTransactionProcess();
    engine::Routine CreditsProcess();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine ClearSaveDataProcess();

    engine::Ref<LanguageSelector> _languageSelector;
    engine::Ref<ToggleButton> _sfxToggleButton;
    engine::Ref<ToggleButton> _bgmToggleButton;
    engine::Ref<ToggleButton> _rankUpNotificationToggleButton;
    engine::Ref<ToggleButton> _tutorialToggleButton;
    engine::Ref<ToggleButton> _privacySettingsToggleButton;
    engine::Ref<engine::Button> _privacyPolicyButton;
    engine::Ref<engine::Button> _commersialTransactionButton;
    engine::Ref<engine::Button> _creditsButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Text> _versionLabel;
    bool _isShowing = false;
};

}  // namespace morvella
