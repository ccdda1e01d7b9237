/*
 * Joins the receipt upload address from its two saved parts and ties each saved field to its key
 * in the file.
 */
#include "core/save/PlayerSaveData.h"

namespace morvella {

// "host/" with "upload.php" gives "host/upload.php", and "host" gives the same. Just one slash is
// stripped, so "host//" gives "host//upload.php". An empty server has no last character to test,
// so it skips the strip and gives "/upload.php".
std::string PlayerSaveData::urlToUploadReceiptData() const {
    std::string_view server = _receiptServerURL;
    if (!server.empty() && server.back() == '/') server.remove_suffix(1);
    std::string url(server);
    url += '/';
    url += _receiptServerUpload;
    return url;
}

// The strings are the file format, the members are not: a member can be renamed freely, but under
// a changed string an old file's value is skipped as an unknown key and the field keeps its
// default. A new field needs an entry here to be saved.
void PlayerSaveData::Reflect(engine::Reflector& r) {
    r("_initialBoot", _initialBoot)("_version", _version)(
        "_isCheckedAnalyticsAtInitialBoot", _isCheckedAnalyticsAtInitialBoot)("_playerID", _playerID)(
        "_playFabID", _playFabID)("_playerName", _playerName)("_nextUpdateRequestTime",
                                                              _nextUpdateRequestTime)(
        "_nextPlayFabNotificationTime", _nextPlayFabNotificationTime)("_language", _language)(
        "_languageCode", _languageCode)("_enableAnalytics", _enableAnalytics)(
        "_enabledRankingNotification", _enabledRankingNotification)("_canPlaySFX", _canPlaySFX)(
        "_canPlayBGM", _canPlayBGM)("_reachedMapSceneForFirstTimeThisBoot",
                                    _reachedMapSceneForFirstTimeThisBoot)(
        "_enabledTouchEffect", _enabledTouchEffect)("_enabledOnlineServices", _enabledOnlineServices)(
        "_canShowChapter", _canShowChapter)("_chapterIdx", _chapterIdx)("_canShowTutorial", _canShowTutorial)(
        "_currentProgressID", _currentProgressID)("_highestProgressID", _highestProgressID)(
        "_canUnlockNextStage", _canUnlockNextStage)("_stageSaveDataList", _stageSaveDataList)(
        "_clearedCPList", _clearedCPList)("_isEnabledAds", _isEnabledAds)(
        "_playTimeForBeforeAds", _playTimeForBeforeAds)("_stageAdsCountTillNext", _stageAdsCountTillNext)(
        "_transitionAdsCountTillNext", _transitionAdsCountTillNext)("_adsStat", _adsStat)(
        "_playingStat", _playingStat)("_isFpsCounterEnable", _isFpsCounterEnable)(
        "_isEnabledPlayFabServices", _isEnabledPlayFabServices)("_isEnableReceipt", _isEnableReceipt)(
        "_receiptServerURL", _receiptServerURL)("_receiptServerUpload", _receiptServerUpload)(
        "_formTextField", _formTextField)("_formImageField", _formImageField);
}

}  // namespace morvella
