/*
 * Holds the player's state as plain fields behind accessors. The setters only assign: they check
 * nothing, notify nobody and write nothing, so a change reaches the file when SaveDataStream next
 * saves the record. Reflect ties the fields to the file's keys, and loading fills a fresh record,
 * so the initial values below also serve as the values of keys that a file lacks.
 */
#pragma once
// The whole persistent state of the player: options, language, account ids, the update and
// account-offer times, map progress, stage records, passed checkpoints, video-break counters,
// local statistics and the receipt-upload settings. One cached instance per process lives in
// SaveDataStream; every subsystem changes it in place and asks the store to save. The field
// list below is the save file's key order.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/localization/LanguageCode.h"
#include "core/save/AdsStatData.h"
#include "core/save/FlagList.h"
#include "core/save/PlayingStatData.h"
#include "core/save/SaveDataVersion.h"
#include "core/save/StageSaveDataList.h"
#include "core/save/WaypointProgress.h"
#include "engine/core/DateTime.h"
#include "engine/scene/Reflect.h"

namespace morvella {

// Being a WaypointProgress lets SaveDataStream hand the cached record itself to the route's
// filters. It must stay movable, because a loaded record is moved into place once the whole of it
// has been read.
class PlayerSaveData : public WaypointProgress {
public:
    /// The receipt server of a new record: none, so receipts are not sent until one is set.
    static constexpr std::string_view kDefaultReceiptServerURL = "";

    // True until SaveDataIntegrator's first Start has set the record up. While it is true, Awake
    // skips the version check and Start takes the first-start path.
    bool initialBoot() const { return _initialBoot; }
    void set_initialBoot(bool value) { _initialBoot = value; }
    SaveDataVersion version() const { return _version; }
    void set_version(SaveDataVersion value) { _version = value; }
    // The accessor's spelling differs from the field's and from the saved key's, so a search for
    // one does not find the other.
    bool isChceckedAnalyticsAtInitialBoot() const { return _isCheckedAnalyticsAtInitialBoot; }
    void set_isChceckedAnalyticsAtInitialBoot(bool value) { _isCheckedAnalyticsAtInitialBoot = value; }
    /// The login id of the online account; never logged.
    const std::string& playerID() const { return _playerID; }
    // The text setters take their argument by value and move it in, so a temporary string is not
    // copied.
    void set_playerID(std::string value) { _playerID = std::move(value); }
    // Left empty in logged JSON, like the login id and the player's name.
    const std::string& playFabID() const { return _playFabID; }
    void set_playFabID(std::string value) { _playFabID = std::move(value); }
    const std::string& playerName() const { return _playerName; }
    void set_playerName(std::string value) { _playerName = std::move(value); }
    /// Local times, kept as 100 ns ticks since 0001-01-01.
    engine::DateTime nextUpdateRequestTime() const {
        // A record that never had a time set holds 0 ticks, which is midnight on 0001-01-01, so it
        // compares as earlier than any present time.
        return engine::DateTime::FromTicks(_nextUpdateRequestTime);
    }
    // Only the tick count is kept, which makes the saved value a plain integer: one second later
    // is 10,000,000 more.
    void set_nextUpdateRequestTime(engine::DateTime time) { _nextUpdateRequestTime = time.ticks(); }
    engine::DateTime nextPlayFabNotificationTime() const {
        return engine::DateTime::FromTicks(_nextPlayFabNotificationTime);
    }
    void set_nextPlayFabNotificationTime(engine::DateTime time) {
        _nextPlayFabNotificationTime = time.ticks();
    }
    // The language text and the language code are separate fields and neither setter updates the
    // other. The start-up code reads and sets the code alone.
    const std::string& language() const { return _language; }
    void set_language(std::string value) { _language = std::move(value); }
    LanguageCode languageCode() const { return _languageCode; }
    void set_languageCode(LanguageCode value) { _languageCode = value; }
    bool enableAnalytics() const { return _enableAnalytics; }
    void set_enableAnalytics(bool value) { _enableAnalytics = value; }
    bool enabledRankingNotification() const { return _enabledRankingNotification; }
    void set_enabledRankingNotification(bool value) { _enabledRankingNotification = value; }
    // Changing a sound switch does not touch the audio by itself. SaveDataIntegrator turns the
    // stored switches into volumes of 1 or 0 on starts after the first.
    bool canPlaySFX() const { return _canPlaySFX; }
    void set_canPlaySFX(bool value) { _canPlaySFX = value; }
    bool canPlayBGM() const { return _canPlayBGM; }
    void set_canPlayBGM(bool value) { _canPlayBGM = value; }
    // Saved like the other fields, but every start after the first sets it back to false, so a
    // true value does not carry over into the next run.
    bool reachedMapSceneForFirstTimeThisBoot() const { return _reachedMapSceneForFirstTimeThisBoot; }
    void set_reachedMapSceneForFirstTimeThisBoot(bool value) { _reachedMapSceneForFirstTimeThisBoot = value; }
    // The accessor says "enable" where the field and the saved key say "enabled"; the online
    // services switch below differs in the same way.
    bool enableTouchEffect() const { return _enabledTouchEffect; }
    void set_enableTouchEffect(bool value) { _enabledTouchEffect = value; }
    bool enableOnlineServices() const { return _enabledOnlineServices; }
    void set_enableOnlineServices(bool value) { _enabledOnlineServices = value; }
    bool canShowChapter() const { return _canShowChapter; }
    void set_canShowChapter(bool value) { _canShowChapter = value; }
    std::int32_t chapterIdx() const { return _chapterIdx; }
    void set_chapterIdx(std::int32_t value) { _chapterIdx = value; }
    bool canShowTutorial() const { return _canShowTutorial; }
    void set_canShowTutorial(bool value) { _canShowTutorial = value; }
    const std::string& currentProgressID() const { return _currentProgressID; }
    void set_currentProgressID(std::string value) { _currentProgressID = std::move(value); }
    const std::string& highestProgressID() const { return _highestProgressID; }
    void set_highestProgressID(std::string value) { _highestProgressID = std::move(value); }
    bool canUnlockNextStage() const { return _canUnlockNextStage; }
    void set_canUnlockNextStage(bool value) { _canUnlockNextStage = value; }
    // Returns the record's own list, so edits change the record at once. The reference lives only
    // as long as the record: keep the shared pointer while using it, since a reload or Forget lets
    // go of the cached one.
    StageSaveDataList& stageSaveDataList() { return _stageSaveDataList; }
    const StageSaveDataList& stageSaveDataList() const { return _stageSaveDataList; }
    // IsCheckpointCleared searches this same list, so a checkpoint added to the cached record
    // counts for the route's filters at once, before any save.
    FlagList& clearedCPList() { return _clearedCPList; }
    const FlagList& clearedCPList() const { return _clearedCPList; }
    bool isEnabledAds() const { return _isEnabledAds; }
    void set_isEnabledAds(bool value) { _isEnabledAds = value; }
    std::int32_t playTimeForBeforeAds() const { return _playTimeForBeforeAds; }
    void set_playTimeForBeforeAds(std::int32_t value) { _playTimeForBeforeAds = value; }
    // A plain stored number: counting down, restarting and keeping it in range are left to the
    // callers, as with the transition counter below.
    std::int32_t stageAdsCountTillNext() const { return _stageAdsCountTillNext; }
    void set_stageAdsCountTillNext(std::int32_t value) { _stageAdsCountTillNext = value; }
    std::int32_t transitionAdsCountTillNext() const { return _transitionAdsCountTillNext; }
    void set_transitionAdsCountTillNext(std::int32_t value) { _transitionAdsCountTillNext = value; }
    AdsStatData& adsStat() { return _adsStat; }
    const AdsStatData& adsStat() const { return _adsStat; }
    // Both start-up paths pass the list inside this object to MVStatisticsHelper by address, so it
    // is set up in place within the record.
    PlayingStatData& playingStat() { return _playingStat; }
    const PlayingStatData& playingStat() const { return _playingStat; }
    bool isFpsCounterEnable() const { return _isFpsCounterEnable; }
    void set_isFpsCounterEnable(bool value) { _isFpsCounterEnable = value; }
    bool isEnabledPlayFabServices() const { return _isEnabledPlayFabServices; }
    void set_isEnabledPlayFabServices(bool value) { _isEnabledPlayFabServices = value; }
    bool isEnableReceipt() const { return _isEnableReceipt; }
    void set_isEnableReceipt(bool value) { _isEnableReceipt = value; }
    // May be stored with or without a final slash, because urlToUploadReceiptData evens that out.
    const std::string& receiptServerURL() const { return _receiptServerURL; }
    void set_receiptServerURL(std::string value) { _receiptServerURL = std::move(value); }
    const std::string& receiptServerUpload() const { return _receiptServerUpload; }
    void set_receiptServerUpload(std::string value) { _receiptServerUpload = std::move(value); }
    const std::string& formTextField() const { return _formTextField; }
    void set_formTextField(std::string value) { _formTextField = std::move(value); }
    const std::string& formImageField() const { return _formImageField; }
    void set_formImageField(std::string value) { _formImageField = std::move(value); }

    /// The upload address: the server address less one trailing "/", then "/" and the page.
    std::string urlToUploadReceiptData() const;

    /// Whether `id` is among the passed checkpoints (what the route's filters read).
    bool IsCheckpointCleared(std::string_view id) const override { return _clearedCPList.Contains(id); }

    // Not const, because the same list serves reading into the fields and writing from them. This
    // is why SaveDataStream::ToJson casts const away.
    void Reflect(engine::Reflector& r);

private:
    bool _initialBoot = true;
    // A file without a version key therefore reads as v1_0_1, while a first start replaces this
    // with the latest version.
    SaveDataVersion _version = SaveDataVersion::v1_0_1;
    bool _isCheckedAnalyticsAtInitialBoot = false;
    std::string _playerID;
    std::string _playFabID;
    std::string _playerName;
    // Ticks need 64 bits: a 32-bit count of 100 ns steps would overflow after about 214 seconds.
    std::int64_t _nextUpdateRequestTime = 0;
    std::int64_t _nextPlayFabNotificationTime = 0;
    std::string _language;
    // Holds only until the first start, which replaces it with the device's language.
    LanguageCode _languageCode = LanguageCode::ENG;
    bool _enableAnalytics = true;
    bool _enabledRankingNotification = true;
    bool _canPlaySFX = true;
    bool _canPlayBGM = true;
    bool _reachedMapSceneForFirstTimeThisBoot = false;
    bool _enabledTouchEffect = true;
    bool _enabledOnlineServices = true;
    bool _canShowChapter = true;
    std::int32_t _chapterIdx = 0;
    bool _canShowTutorial = false;
    std::string _currentProgressID;
    std::string _highestProgressID;
    bool _canUnlockNextStage = false;
    StageSaveDataList _stageSaveDataList;
    FlagList _clearedCPList;
    bool _isEnabledAds = false;
    std::int32_t _playTimeForBeforeAds = 1;
    std::int32_t _stageAdsCountTillNext = 10;
    std::int32_t _transitionAdsCountTillNext = 3;
    AdsStatData _adsStat;
    PlayingStatData _playingStat;
    bool _isFpsCounterEnable = false;
    bool _isEnabledPlayFabServices = true;
    bool _isEnableReceipt = true;
    // Braces are needed here: std::string converts from a string_view only explicitly, so "="
    // would not compile.
    std::string _receiptServerURL{kDefaultReceiptServerURL};
    std::string _receiptServerUpload = "upload.php";
    // Each save writes every listed key, so a new default here reaches new records and files
    // without the key, but not records already saved.
    std::string _formTextField = "up_text";
    std::string _formImageField = "up_image";
};

}  // namespace morvella
