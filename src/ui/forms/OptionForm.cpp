/*
 * Runs the settings dialog, with the player's save as the source of what its selector and toggles
 * show. Start connects the controls, SetIndicatedWithSaveData copies the save into them, and the
 * change handlers write back to the cached save and apply the effect. SaveCachedData is a separate
 * step that follows those writes. Process keeps the show going while _isShowing is true. Consent,
 * legal notice and credits run as routines of their own, which turn this form's input off, wait
 * for the other dialog and turn it on again.
 */
#include "ui/forms/OptionForm.h"

#include "audio/MVAudioSettings.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/ReflectIO.h"
#include "map/MapSceneFormProvider.h"
#include "ui/forms/BaseGeneralFormProvider.h"
#include "ui/forms/TextAreaForm.h"

namespace morvella {

namespace {

// Asked for at each use instead of being kept in a field, so a handler works on the save that the
// stream holds at that moment.
std::shared_ptr<PlayerSaveData> Save() {
    return SaveDataStream::TryGetOrLoadPlayerSaveData();
}

// Null without main settings. The toggle handlers then skip the volume but still record the
// choice.
std::shared_ptr<MVAudioSettings> Audio() {
    const MVGameSettings* game = MVGameSettings::main();
    return game ? game->audioSettings<MVAudioSettings>() : nullptr;
}

// Gives a borrowed pointer, null without main settings. Callers test it and show their dialog even
// when no texts could be set.
const MVLocalizationSettings* Keys() {
    const MVGameSettings* game = MVGameSettings::main();
    return game ? game->mvLocalizationSettings().get() : nullptr;
}

}  // namespace

void OptionForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_languageSelector", _languageSelector)("_sfxToggleButton", _sfxToggleButton)(
        "_bgmToggleButton", _bgmToggleButton)("_rankUpNotificationToggleButton",
                                              _rankUpNotificationToggleButton)(
        "_tutorialToggleButton", _tutorialToggleButton)("_privacySettingsToggleButton",
                                                        _privacySettingsToggleButton)("_privacyPolicyButton",
                                                                                      _privacyPolicyButton)(
        "_commersialTransactionButton", _commersialTransactionButton)("_creditsButton", _creditsButton)(
        "_closeButton", _closeButton)("_versionLabel", _versionLabel);
}

void OptionForm::Start() {
    BaseAnimationForm::Start();
    // The lambda holds a bare this, so AddTo(this) is needed to tie the subscription to the form's
    // lifetime.
    if (LanguageSelector* selector = _languageSelector.get())
        selector->GetChangeObservable()
            .Subscribe([this](LanguageCode code) { OnLanguageSelectorChanged(code); })
            .AddTo(this);
    // Pairs each toggle with its handler. A new toggle needs a row here and another in
    // SetIndicatedWithSaveData, or it will react to clicks without showing the saved state.
    const std::pair<ToggleButton*, void (OptionForm::*)(bool)> toggles[] = {
        {_sfxToggleButton.get(), &OptionForm::OnSFXToggleChanged},
        {_bgmToggleButton.get(), &OptionForm::OnBGMToggleChanged},
        {_rankUpNotificationToggleButton.get(), &OptionForm::OnRankAlertToggleChanged},
        {_tutorialToggleButton.get(), &OptionForm::OnTutorialToggleChanged},
        {_privacySettingsToggleButton.get(), &OptionForm::OnPrivacySettingsToggleChanged},
    };
    for (const auto& [toggle, handler] : toggles) {
        if (!toggle) continue;
        // A structured binding cannot be captured by a lambda before C++20, hence the named copy.
        // The lambda keeps the method pointer by value, so it doesn't depend on the local table,
        // which is gone when Start returns.
        void (OptionForm::*method)(bool) = handler;
        toggle->GetClickObservable().Subscribe([this, method](bool v) { (this->*method)(v); }).AddTo(this);
    }
    MVGlobalExtensions::E_AddClickListener(_privacyPolicyButton.get(), this,
                                           &OptionForm::OnClickedPrivacyPolicyButton);
    MVGlobalExtensions::E_AddClickListener(_commersialTransactionButton.get(), this,
                                           &OptionForm::OnClickedCommercialTransactionButton);
    MVGlobalExtensions::E_AddClickListener(_creditsButton.get(), this, &OptionForm::OnClickedCreditsButton);
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &OptionForm::OnClickedCloseButton);
}

void OptionForm::SetIndicatedWithSaveData() {
    const std::shared_ptr<PlayerSaveData> save = Save();
    if (LanguageSelector* selector = _languageSelector.get())
        selector->SetCurrentLanguage(save->languageCode());
    // The last row shows the analytics consent under the privacy toggle; the other rows are plain
    // on or off options.
    const std::pair<ToggleButton*, bool> states[] = {
        {_sfxToggleButton.get(), save->canPlaySFX()},
        {_bgmToggleButton.get(), save->canPlayBGM()},
        {_rankUpNotificationToggleButton.get(), save->enabledRankingNotification()},
        {_tutorialToggleButton.get(), save->canShowTutorial()},
        {_privacySettingsToggleButton.get(), save->enableAnalytics()},
    };
    for (const auto& [toggle, state] : states)
        if (toggle) toggle->SetState(state);
}

void OptionForm::OnBeganToShow() {
    // Takes the language from the save and not from the selector, so the legal button is right
    // even if the selector is missing or was not filled.
    ApplyLangCode(Save()->languageCode());
    ApplyVersionLabel();
}

engine::Routine OptionForm::Process() {
    // Raised at the start of each run, because the close button left it false the last time.
    _isShowing = true;
    while (_isShowing) co_await engine::NextFrame{};
}

void OptionForm::OnBeganToHide() {
    // The language handler changes the cached save without storing it, so this call is what keeps
    // a new language. The toggles have stored their own changes by now.
    SaveDataStream::SaveCachedData();
}

void OptionForm::ApplyLangCode(LanguageCode langCode) {
    // The result of the comparison is passed on, so one call both hides and restores the button:
    // switching from Japanese to another language hides it, and switching back shows it again.
    if (engine::Button* legal = _commersialTransactionButton.get())
        legal->sceneObject()->SetActive(langCode == LanguageCode::JPN);
}

void OptionForm::ApplyVersionLabel() {
    if (engine::Text* label = _versionLabel.get())
        label->set_text("Version " + MVGlobalUtility::GetVersionString());
}

void OptionForm::OnLanguageSelectorChanged(LanguageCode code) {
    Save()->set_languageCode(code);
    if (const MVGameSettings* game = MVGameSettings::main(); game && game->localizationProvider()) {
        // The provider must have the new language before the refresh, or the texts in the loaded
        // scenes would be updated with the old one.
        game->localizationProvider()->set_language(code);
        game->localizationProvider()->UpdateAllLocalizaleInLoadedScenes();
    }
    // Done outside the check above, so the legal button follows the selector even without a
    // localization provider.
    ApplyLangCode(code);
}

// The option is a plain switch, so the volume goes to 1.0 or 0.0 with no level in between. The
// same holds for the music below.
void OptionForm::OnSFXToggleChanged(bool value) {
    Save()->set_canPlaySFX(value);
    if (const std::shared_ptr<MVAudioSettings> audio = Audio()) audio->SetSEVol(value ? 1.0f : 0.0f);
    SaveDataStream::SaveCachedData();
}

void OptionForm::OnBGMToggleChanged(bool value) {
    Save()->set_canPlayBGM(value);
    if (const std::shared_ptr<MVAudioSettings> audio = Audio()) audio->SetBGMVol(value ? 1.0f : 0.0f);
    SaveDataStream::SaveCachedData();
}

// Changes the save alone; unlike the sound toggles, it has nothing to apply here.
void OptionForm::OnRankAlertToggleChanged(bool value) {
    Save()->set_enabledRankingNotification(value);
    SaveDataStream::SaveCachedData();
}

void OptionForm::OnTutorialToggleChanged(bool value) {
    Save()->set_canShowTutorial(value);
    SaveDataStream::SaveCachedData();
}

// The clicked value is ignored because a click only asks for the consent question.
// PrivacyPolicyProcess sets the toggle from the save afterwards, so the answer decides what it
// shows.
void OptionForm::OnPrivacySettingsToggleChanged(bool) {
    StartRoutine(PrivacyPolicyProcess());
}

void OptionForm::OnAnalyticsToggleChanged(bool value) {
    Save()->set_enableAnalytics(value);
    SaveDataStream::SaveCachedData();
}

void OptionForm::OnClickedPrivacyPolicyButton() {
    StartRoutine(PrivacyPolicyProcess());
}

void OptionForm::OnClickedCommercialTransactionButton() {
    StartRoutine(CommercialTransactionProcess());
}

void OptionForm::OnClickedCreditsButton() {
    StartRoutine(CreditsProcess());
}

void OptionForm::OnClickedClearSaveDataButton() {
    StartRoutine(ClearSaveDataProcess());
}

engine::Routine OptionForm::PrivacyPolicyProcess() {
    // Keeps a second click from starting another dialog while this one is up.
    SetInteractable(false);
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    if (BaseConditionForm* form = provider ? provider->GetConditionForm() : nullptr) {
        if (const MVLocalizationSettings* keys = Keys()) form->SetLocalizationKey(keys->analytics());
        // The dialog may be gone once the wait ends, so it is held through a Ref and tested again
        // before its result is read.
        const engine::Ref<BaseConditionForm> asked(form);
        // Lives in the routine's frame, so the reference given to StartShow stays valid across the
        // wait.
        bool shown = false;
        engine::RoutineHandle showing = form->StartShow(*this, shown);
        co_await showing;
        // Only an answer given in a dialog that showed counts; the dialog's answer is stale otherwise.
        if (shown && asked) {
            if (asked->result() == FormResult::Yes) Save()->set_enableAnalytics(true);
            if (asked->result() == FormResult::No) Save()->set_enableAnalytics(false);
        }
    }
    SaveDataStream::SaveCachedData();
    // Runs whatever happened above, because the click may have flipped the toggle. With analytics
    // saved as off, a click to on that is answered with No brings the toggle back to off.
    if (ToggleButton* toggle = _privacySettingsToggleButton.get())
        toggle->SetState(Save()->enableAnalytics());
    // Also reached when there was no dialog to show. A return added further up must unlock the
    // form first, or it would stay without input.
    SetInteractable(true);
}

engine::Routine OptionForm::CommercialTransactionProcess() {
    SetInteractable(false);
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    if (TextAreaForm* form = provider ? provider->GetTextAreaForm() : nullptr) {
        // Fills the title and content of the general text dialog before it is shown. Without
        // localization settings it opens with the text it already has.
        if (const MVLocalizationSettings* keys = Keys())
            keys->commercialTransaction().SetLocalizationKey(form->labels().localizedTitle(),
                                                             form->labels().localizedContent());
        engine::RoutineHandle showing = StartRoutine(form->Show());
        co_await showing;
    }
    SetInteractable(true);
}

engine::Routine OptionForm::CreditsProcess() {
    SetInteractable(false);
    // The credits come from the map scene's own provider, not the general one. Where it or its
    // form is missing, the click has no visible result and the input comes back at once.
    MapSceneFormProvider* forms = MapSceneFormProvider::instance();
    if (CreditsForm* credits = forms ? forms->creditsForm() : nullptr) {
        engine::RoutineHandle showing = StartRoutine(credits->Show());
        co_await showing;
    }
    SetInteractable(true);
}

engine::Routine OptionForm::ClearSaveDataProcess() {
    SetInteractable(false);
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    if (BaseConditionForm* form = provider ? provider->GetConditionForm() : nullptr) {
        const TitleAndContentLabel& labels = form->labels();
        if (engine::Text* title = labels.title()) title->set_text("Clear Save data");
        if (engine::Text* content = labels.content()) content->set_text("OK ? ");
        engine::RoutineHandle showing = StartRoutine(form->Show());
        co_await showing;
    }
    SetInteractable(true);
}

}  // namespace morvella
