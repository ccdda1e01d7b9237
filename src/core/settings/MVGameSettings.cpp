/*
 * Holds the one installed settings asset and maps its fields to their keys in the asset file. The
 * slot is created on first use and filled through set_main; a reset action registered with the
 * engine's process state empties it again. The player-controls and debug settings types are
 * registered here as well.
 */
#include "core/settings/MVGameSettings.h"

#include "engine/core/ProcessState.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(MVGameSettings);

std::shared_ptr<MVGameSettings>& MVGameSettings::Main() {
    // Built on the first call, so static initialisers in other sources can use it in whatever
    // order they run. The pointer is never deleted, so no destructor runs for it at exit.
    static auto* slot = new std::shared_ptr<MVGameSettings>();
    return *slot;
}

namespace {
// A namespace-scope constant, so the registration runs during static initialisation. Setting null
// drops the slot's share of the asset; other holders keep theirs.
const bool kReset =
    engine::ProcessState::Register("game settings", [] { MVGameSettings::set_main(nullptr); });
}  // namespace
MV_REGISTER_ASSET(MVPlayerControlsSettings);
MV_REGISTER_ASSET(UserDebugSettings);

void MVGameSettings::Reflect(engine::Reflector& r) {
    // The braces give a numeric field its lower and upper bound; 24 * 365 is 8760 hours, a year.
    // Keys must match the asset files, so renaming a member doesn't call for renaming its key.
    r("_updateRequestIntervalHours", _updateRequestIntervalHours, {0, 24 * 365})(
        "_androidVersionRangeKey", _androidVersionRangeKey)("_iosVersionRangeKey", _iosVersionRangeKey)(
        "_notificationIntervalHours", _notificationIntervalHours, {0, 24 * 365})(
        "_androidStoreURL", _androidStoreURL)("_androidStoreURLKey", _androidStoreURLKey)(
        "_iosStoreURL", _iosStoreURL)("_iosStoreURLKey", _iosStoreURLKey)(
        "_minNameLength", _minNameLength, {0, 64})("_maxNameLength", _maxNameLength, {1, 64})(
        "_suffixLength", _suffixLength, {0, 32})("_playerControlsSettings", _playerControlsSettings)(
        "_audioSettings", _audioSettings)("_commonSoundAssetTable", _commonSoundAssetTable)(
        "_characterSoundAssetTable", _characterSoundAssetTable)(
        "_localizationProvider", _localizationProvider)("_mvLocalizationSettings", _mvLocalizationSettings)(
        "_waypointDataList", _waypointDataList)("_scoreDictionary", _scoreDictionary)(
        "_statSettingsList", _statSettingsList)("_statNotificationSettings", _statNotificationSettings)(
        "_stageAdsSettingsFallback", _stageAdsSettingsFallback)(
        "_transitionAdsCountRange", _transitionAdsCountRange)("_shareSubject", _shareSubject)(
        "_shareText", _shareText)("_shareImageTempFilename", _shareImageTempFilename)("_debugSettings",
                                                                                      _debugSettings);
}

bool MVGameSettings::TryGetSelectedWaypointData(std::shared_ptr<MapWaypointData>& waypoint) const {
    // Assigned in both cases, so a failed call leaves null rather than the caller's old waypoint.
    // TryGetSelectedLevelSettings dereferences the result after true and relies on it being
    // non-null.
    waypoint = _waypointDataList ? _waypointDataList->selected() : nullptr;
    return static_cast<bool>(waypoint);
}

}  // namespace morvella
