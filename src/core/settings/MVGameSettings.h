#pragma once
// The root settings asset, installed at start as `main`: the version-check and store keys,
// the player-name limits, the share texts and the references to every other settings asset.
// Assets of other subsystems (audio settings, sound tables, the video-break fallback) are
// held by path and read as the type the caller names, which defaults to the right one.
//
//   {"type": "MVGameSettings", "_androidVersionRangeKey": {"max": "...", "min": "..."},
//    "_waypointDataList": "settings/map/Route", "_localizationProvider": "localization/LocalizationProvider"}

#include <memory>
#include <string>

#include "core/containers/DictionaryObject.h"
#include "core/helpers/MinMaxI.h"
#include "core/localization/LocalizationProvider.h"
#include "core/settings/MVLocalizationSettings.h"
#include "core/settings/MVPlayerControlsSettings.h"
#include "core/settings/MVSettingsAsset.h"
#include "core/settings/UserDebugSettings.h"
#include "core/settings/VersionRangeKey.h"
#include "core/stats/StatNotificationSettings.h"
#include "core/stats/StatSettingsList.h"
#include "map/MapWaypointDataList.h"

namespace morvella {

class MVAudioSettings;
class BaseCommonSoundAssetTable;
class BaseCharacterSoundAssetTable;
class StageAdsSettings;
class LevelSettings;

class MVGameSettings : public MVSettingsAsset {
public:
    /// The installed asset; null until GameSettingsSetter has woken.
    static MVGameSettings* main() { return Main().get(); }
    static void set_main(std::shared_ptr<MVGameSettings> settings) { Main() = std::move(settings); }

    int updateRequestIntervalHours() const { return _updateRequestIntervalHours; }
    const std::string& maxVersionKey() const { return _androidVersionRangeKey.max; }
    const std::string& minVersionKey() const { return _androidVersionRangeKey.min; }
    const VersionRangeKey& iosVersionRangeKey() const { return _iosVersionRangeKey; }
    float notificationIntervalHours() const { return _notificationIntervalHours; }
    const std::string& storeURL() const { return _androidStoreURL; }
    const std::string& storeURLKey() const { return _androidStoreURLKey; }
    const std::string& iosStoreURL() const { return _iosStoreURL; }
    const std::string& iosStoreURLKey() const { return _iosStoreURLKey; }
    int minNameLength() const { return _minNameLength; }
    int maxNameLength() const { return _maxNameLength; }
    int suffixLength() const { return _suffixLength; }

    const std::shared_ptr<MVPlayerControlsSettings>& playerControlsSettings() const {
        return _playerControlsSettings;
    }
    template <class T = MVAudioSettings>
    std::shared_ptr<T> audioSettings() const {
        return _audioSettings.Get<T>();
    }
    template <class T = BaseCommonSoundAssetTable>
    std::shared_ptr<T> commonSoundAssetTable() const {
        return _commonSoundAssetTable.Get<T>();
    }
    template <class T = BaseCharacterSoundAssetTable>
    std::shared_ptr<T> characterSoundAssetTable() const {
        return _characterSoundAssetTable.Get<T>();
    }
    const std::shared_ptr<LocalizationProvider>& localizationProvider() const {
        return _localizationProvider;
    }
    const std::shared_ptr<MVLocalizationSettings>& mvLocalizationSettings() const {
        return _mvLocalizationSettings;
    }
    const std::shared_ptr<MapWaypointDataList>& waypointDataList() const { return _waypointDataList; }
    const std::shared_ptr<DictionaryObject>& scoreDictionary() const { return _scoreDictionary; }
    const std::shared_ptr<StatSettingsList>& statSettingsList() const { return _statSettingsList; }
    const std::shared_ptr<StatNotificationSettings>& statNotificationSettings() const {
        return _statNotificationSettings;
    }
    template <class T = StageAdsSettings>
    std::shared_ptr<T> stageAdsSettingsFallback() const {
        return _stageAdsSettingsFallback.Get<T>();
    }
    const MinMaxI& transitionAdsCountRange() const { return _transitionAdsCountRange; }
    const std::string& shareSubject() const { return _shareSubject; }
    const std::string& shareText() const { return _shareText; }
    const std::string& shareImageTempFilename() const { return _shareImageTempFilename; }
    const std::shared_ptr<UserDebugSettings>& debugSettings() const { return _debugSettings; }

    /// False without the waypoint list or without a selected waypoint.
    bool TryGetSelectedWaypointData(std::shared_ptr<MapWaypointData>& waypoint) const;
    /// False as above; otherwise true with the selected waypoint's level settings, which may be null.
    template <class T = LevelSettings>
    bool TryGetSelectedLevelSettings(std::shared_ptr<T>& levelSettings) const {
        levelSettings.reset();
        std::shared_ptr<MapWaypointData> waypoint;
        if (!TryGetSelectedWaypointData(waypoint)) return false;
        levelSettings = waypoint->template levelSettings<T>();
        return true;
    }
    /// The selected level's video-break settings, else the fallback; false when both are missing.
    template <class T = StageAdsSettings, class L = LevelSettings>
    bool TryGetStageAdsSettings(std::shared_ptr<T>& settings) const {
        settings.reset();
        std::shared_ptr<L> level;
        if (TryGetSelectedLevelSettings<L>(level) && level) settings = level->stageAdsSettings();
        if (!settings) settings = stageAdsSettingsFallback<T>();
        return static_cast<bool>(settings);
    }

    void Reflect(engine::Reflector& r) override;

private:
    // Never destroyed, so nothing it holds outlives the engine's own statics at exit.
    static std::shared_ptr<MVGameSettings>& Main();

    int _updateRequestIntervalHours = 12;
    VersionRangeKey _androidVersionRangeKey;
    VersionRangeKey _iosVersionRangeKey;
    float _notificationIntervalHours = 1;
    std::string _androidStoreURL;
    std::string _androidStoreURLKey = "StoreURL_Android";
    std::string _iosStoreURL;
    std::string _iosStoreURLKey = "StoreURL_iOS";
    int _minNameLength = 4;
    int _maxNameLength = 10;
    int _suffixLength = 6;
    std::shared_ptr<MVPlayerControlsSettings> _playerControlsSettings;
    engine::AssetRef _audioSettings;
    engine::AssetRef _commonSoundAssetTable;
    engine::AssetRef _characterSoundAssetTable;
    std::shared_ptr<LocalizationProvider> _localizationProvider;
    std::shared_ptr<MVLocalizationSettings> _mvLocalizationSettings;
    std::shared_ptr<MapWaypointDataList> _waypointDataList;
    std::shared_ptr<DictionaryObject> _scoreDictionary;
    std::shared_ptr<StatSettingsList> _statSettingsList;
    std::shared_ptr<StatNotificationSettings> _statNotificationSettings;
    engine::AssetRef _stageAdsSettingsFallback;
    MinMaxI _transitionAdsCountRange{3, 5};
    std::string _shareSubject = "Morvella";
    std::string _shareText = "#Morvella";
    std::string _shareImageTempFilename = "MorvellaShareImage.png";
    std::shared_ptr<UserDebugSettings> _debugSettings;
};

}  // namespace morvella
