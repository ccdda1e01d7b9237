/*
 * Carries the save record through the application's life, working on the one record that
 * SaveDataStream caches. Awake must run before Start: it judges the record by the first-start flag
 * as loaded, and Start then clears that flag. Quit and destroy share one flag, so whichever comes
 * first does the final save.
 */
#include "core/save/SaveDataIntegrator.h"

#include "audio/MVAudioSettings.h"
#include "core/localization/Localization.h"
#include "core/save/SaveDataStream.h"
#include "core/save/SaveDataVersionHelper.h"
#include "core/save/SaveDataVersionObserver.h"
#include "core/settings/MVGameSettings.h"
#include "core/stats/MVStatisticsHelper.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(SaveDataIntegrator);

namespace {

const engine::Logger log{"save"};

// Without settings or a provider nothing is applied, but the record still keeps its language.
void SetProviderLanguage(LanguageCode language) {
    MVGameSettings* settings = MVGameSettings::main();
    if (settings && settings->localizationProvider())
        settings->localizationProvider()->set_language(language);
}

}  // namespace

void SaveDataIntegrator::Awake() {
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // A new record has nothing to upgrade; InitialBootSetup stamps it with the latest version.
    if (!record->initialBoot()) SaveDataVersionObserver::Validate(*record);
    SaveDataStream::SavePlayerSaveData(record, false);
    log.Debug("Loaded json: {}", SaveDataStream::ToJson(*record, true));
}

void SaveDataIntegrator::Start() {
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (record->initialBoot())
        InitialBootSetup(*record);
    else
        NormalBootSetup(*record);
    SaveDataStream::SavePlayerSaveData(record, false);
}

void SaveDataIntegrator::OnApplicationQuit() {
    SaveOnce();
}

void SaveDataIntegrator::OnDestroy() {
    SaveOnce();
}

// Clearing the first-start flag is what sends later starts to NormalBootSetup. Volumes are not set
// here.
void SaveDataIntegrator::InitialBootSetup(PlayerSaveData& record) {
    record.set_languageCode(Localization::GetSystemLanguageCode());
    SetProviderLanguage(record.languageCode());
    MVStatisticsHelper::InitilaizeSaveData(&record.playingStat().statDataList());
    record.set_version(SaveDataVersionHelper::GetLatestVersion());
    record.set_initialBoot(false);
}

void SaveDataIntegrator::NormalBootSetup(PlayerSaveData& record) {
    SetProviderLanguage(record.languageCode());
    MVGameSettings* settings = MVGameSettings::main();
    // Missing settings or audio settings skip the volumes only; the rest of the setup still runs.
    if (auto audio = settings ? settings->audioSettings() : nullptr) {
        audio->SetSEVol(record.canPlaySFX() ? 1.0f : 0.0f);
        audio->SetBGMVol(record.canPlayBGM() ? 1.0f : 0.0f);
    }
    MVStatisticsHelper::InitilaizeSaveData(&record.playingStat().statDataList());
    record.set_reachedMapSceneForFirstTimeThisBoot(false);
}

void SaveDataIntegrator::SaveOnce() {
    // When destroy follows quit, the second call ends here.
    if (_isAlreadySaved) return;
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    SaveDataStream::SavePlayerSaveData(record, false);
    log.Debug("Saved json: {}", SaveDataStream::ToJson(*record, true));
    _isAlreadySaved = true;
}

}  // namespace morvella
