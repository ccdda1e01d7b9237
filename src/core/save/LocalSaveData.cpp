/*
 * Keeps one player record in memory for the whole process, backed by a single preferences string.
 * The first GetPlayerSaveData reads it and later calls share the same object, so changes made
 * through it stay in memory until Flush encodes and stores them. Forget drops the cached record,
 * and the next get reads the preferences again.
 */
#include "core/save/LocalSaveData.h"

#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Preferences.h"

namespace morvella {
namespace {

const engine::Logger log{"save"};

// Never returns null: a missing, empty or unreadable value gives a default record.
std::shared_ptr<PlayerSaveData> Read() {
    auto record = std::make_shared<PlayerSaveData>();
    engine::IPreferences& prefs = engine::Preferences::Current();
    if (!prefs.HasKey(LocalSaveData::_playerSaveDataKey)) return record;
    const std::string value = prefs.GetString(LocalSaveData::_playerSaveDataKey);
    if (value.empty()) return record;
    // Base64 text cannot begin with a brace, so this tells a plain JSON record from an encoded
    // one. Flush writes only the encoded form.
    if (value.front() == '{') {
        // With exceptions off, malformed text gives a discarded value, which fails the is_object
        // test below.
        nlohmann::json json = nlohmann::json::parse(value, nullptr, false);
        engine::ReadContext context("preferences: Player", engine::ReadContext::Errors::Counted,
                                    engine::ReadContext::UnknownKeys::Allowed);
        if (!json.is_object() || !engine::ReadFields(json, *record, context)) {
            log.Error("the record in the preferences does not read; a new record is used");
            *record = PlayerSaveData();
        }
        return record;
    }
    auto store = SaveDataStream::settings();
    std::string error;
    // The null test comes first because the key and iv are read through store.
    if (!store ||
        !SaveDataStream::TryDecodeFile(engine::AsBytes(value), store->key(), store->iv(), *record, error)) {
        // The error text is empty when the settings were missing, and the colon is then left out.
        log.Error("the record in the preferences does not read{}{}; a new record is used",
                  error.empty() ? "" : ": ", error);
        *record = PlayerSaveData();
    }
    // A failed decode may have filled some fields, so the record was replaced whole above.
    return record;
}

}  // namespace

// A function-local static is built on first use, so it is ready even for calls made during static
// initialization.
std::shared_ptr<PlayerSaveData>& LocalSaveData::_playerSaveData() {
    static std::shared_ptr<PlayerSaveData> record;
    return record;
}

bool& LocalSaveData::_isLoaded() {
    static bool loaded = false;
    return loaded;
}

std::shared_ptr<PlayerSaveData> LocalSaveData::GetPlayerSaveData() {
    if (!_isLoaded() || !_playerSaveData()) {
        _playerSaveData() = Read();
        _isLoaded() = true;
    }
    return _playerSaveData();
}

void LocalSaveData::InitializeAllData() {
    // Replaces the pointer, not the contents: holders of the earlier record keep the old object,
    // and their changes are no longer flushed.
    _playerSaveData() = std::make_shared<PlayerSaveData>();
    _isLoaded() = true;
    Flush();
}

void LocalSaveData::Flush() {
    // Loads the record first if none is cached, so a flush never encodes a null.
    auto record = GetPlayerSaveData();
    auto store = SaveDataStream::settings();
    if (!store) return;  // Said when the settings were read; nothing is stored in the clear.
    engine::Bytes file = SaveDataStream::EncodeFile(*record, store->key(), store->iv());
    // The file's form without its byte-order mark: one Base64 line.
    engine::IPreferences& prefs = engine::Preferences::Current();
    prefs.SetString(_playerSaveDataKey, engine::ToText(engine::ByteView(file).subspan(3)));
    prefs.Save();
}

// Writes nothing, so changes not yet flushed are lost to the next reader.
void LocalSaveData::Forget() {
    _playerSaveData().reset();
    _isLoaded() = false;
}

namespace {
const bool kReset = engine::ProcessState::Register("local save record", [] { LocalSaveData::Forget(); });
}  // namespace

}  // namespace morvella
