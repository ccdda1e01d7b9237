#pragma once
// The owner of the one cached save record, and the save file "/player" in the data folder:
// a UTF-8 byte-order mark, then one Base64 line of the record's compact JSON enciphered with
// AES-128-CBC (PKCS#7) under the key and IV of the store's settings asset. Loading is lazy;
// a missing file gives a default record silently, a damaged one is kept as "player.damaged"
// with one error line and a default record, and one that exists but cannot be read gives one
// error line and a record in memory only: it is never written over. Writes replace the file
// crash-safely (owner-only); a failed one leaves the old file whole.
// Main thread only.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/save/PlayerSaveData.h"
#include "core/save/SaveDataStreamSettings.h"
#include "engine/platform/Bytes.h"

namespace morvella {

class SaveDataStream {
public:
    /// The cached record; on first use it loads the file (or makes a default record). Never null.
    static std::shared_ptr<PlayerSaveData> TryGetOrLoadPlayerSaveData();
    /// Loads (or makes) the record again, replaces the cached one and returns it.
    static std::shared_ptr<PlayerSaveData> LoadPlayerSaveData();
    /// Saves the cached record (loading it first when nothing is cached).
    static void SaveCachedData();
    /// Nothing for null; with `overrideCachedData` the target becomes the cached record; then
    /// the target is written to the file, unless the file could not be read when it was loaded.
    /// A failed write is logged and changes nothing else.
    static void SavePlayerSaveData(const std::shared_ptr<PlayerSaveData>& target, bool overrideCachedData);
    /// The data folder followed by "/player".
    static std::filesystem::path playerSaveDataPath();
    /// The top-level keys of a record whose values do not read, each on its own:
    /// "_chapterIdx, _playingStat".
    static std::string MalformedKeys(const nlohmann::json& json);
    /// Where a file that failed to load is kept: "player.damaged" beside it.
    static std::filesystem::path damagedSaveDataPath();

    /// The record's compact JSON in file key order; `forLog` leaves the player's ids and name
    /// ("_playerID", "_playFabID", "_playerName") empty. Invalid UTF-8 in a text is replaced by U+FFFD.
    static std::string ToJson(const PlayerSaveData& record, bool forLog = false);

    /// The store's key and IV; read from "settings/save/SaveDataStreamSettings" on first use
    /// unless set here (tests). Null when that asset is missing or malformed.
    static std::shared_ptr<const SaveDataStreamSettings> settings();
    static void set_settings(std::shared_ptr<const SaveDataStreamSettings> settings);
    /// Makes the route's filters read the cached record's passed checkpoints (done on every load).
    static void RegisterProgressSource();
    /// Forgets the cached record and the settings, so the next use reads both again (as a new
    /// run of the game would). Every engine's end does it.
    static void Forget();

    /// The file's bytes for `record`: the byte-order mark and one Base64 line of its cipher.
    static engine::Bytes EncodeFile(const PlayerSaveData& record, std::string_view key, std::string_view iv);
    /// Reads the file's bytes onto `record` (a fresh default record with the keys found); on
    /// failure `record` is untouched and `error` says why without quoting the contents (it
    /// names the top-level keys of malformed values).
    static bool TryDecodeFile(engine::ByteView file, std::string_view key, std::string_view iv,
                              PlayerSaveData& record, std::string& error);

    static constexpr const char* _playerSaveDataPath = "/player";

private:
    static std::shared_ptr<PlayerSaveData> ReadFile();
};

}  // namespace morvella
