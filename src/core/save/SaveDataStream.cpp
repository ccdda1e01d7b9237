/*
 * Loads, caches and writes the player's record, with all shared state in one StoreState. A load
 * goes from ReadFile through the settings and TryDecodeFile into the cache; a save passes the
 * settings, the unreadable mark and the damaged bytes before EncodeFile's result replaces the
 * file. Each of those checks can stop the save, and this is what protects a file that could not be
 * loaded.
 */
#include "core/save/SaveDataStream.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/scene/Asset.h"

namespace morvella {
namespace {

const engine::Logger log{"save"};

constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};

// A null `settings` with `settingsRead` true means that reading them was tried and failed, so it
// is neither repeated nor logged again until Forget.
struct StoreState {
    std::shared_ptr<PlayerSaveData> cached;
    std::shared_ptr<const SaveDataStreamSettings> settings;
    bool settingsRead = false;
    // The bytes of a file that failed to load, until they are kept as "player.damaged".
    std::optional<engine::Bytes> damaged;
    // The file exists but could not be read: it is never written over.
    bool unreadable = false;
};

// A local static is built on first use, so code that runs during static initialisation can reach
// it in any order.
StoreState& State() {
    static StoreState state;
    return state;
}

// The value is unused; the constant exists so that the reset is registered at program start.
const bool kReset = engine::ProcessState::Register("save cache", [] { SaveDataStream::Forget(); });

// From the first load on, the route's filters read the passed checkpoints of the cached record.
void Cache(std::shared_ptr<PlayerSaveData> record) {
    // Code still holding the previous record keeps it alive, but its changes no longer reach the
    // cached one.
    State().cached = std::move(record);
    SaveDataStream::RegisterProgressSource();
}

std::shared_ptr<const SaveDataStreamSettings> ReadSettings() {
    const std::string path = SaveDataStreamSettings::kAssetPath;
    const std::string file = engine::Assets::FullPath(path + ".json");
    auto fail = [&](std::string_view why) -> std::shared_ptr<const SaveDataStreamSettings> {
        log.Error("{}: {}; the save file is left as it is and the game runs on a record in memory", file,
                  why);
        return nullptr;
    };
    std::string text;
    if (!engine::Files::Exists(file)) return fail("the save store's settings are missing");
    if (!engine::Files::TryReadText(file, text)) return fail("the save store's settings cannot be read");
    // With exceptions off, bad text gives a discarded value, which the object test below rejects.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return fail("the save store's settings are not a JSON object");
    auto settings = std::make_shared<SaveDataStreamSettings>();
    // Through the type's field list; a malformed value is told by the one line below.
    engine::ReadContext context(file, engine::ReadContext::Errors::Counted);
    // "type" is in the asset but is no field of the settings, so it is declared here as a known
    // key.
    context.SetReaderKeys({"type"});
    engine::ReadFields(json, *settings, context);
    // AES-128 takes a 16-byte key, and CBC an IV of one 16-byte block.
    if (!settings->IsValid()) return fail("\"_key\" and \"_iv\" must be 16 letters or digits each");
    return settings;
}

// Keeps the bytes of a file that failed to load; false when that could not be done.
bool TryKeepDamaged() {
    StoreState& state = State();
    if (!state.damaged) return true;
    if (!engine::Files::TryWriteReplacing(SaveDataStream::damagedSaveDataPath(), *state.damaged,
                                          engine::FileMode::OwnerOnly))
        return false;
    // Dropped only after the write succeeded; after a failure the bytes stay here and the next
    // save tries again.
    state.damaged.reset();
    return true;
}

}  // namespace

// Each key is read alone into a fresh record, so one bad value cannot hide another. If only
// "_chapterIdx" and "_playingStat" fail, the result is "_chapterIdx, _playingStat"; unknown keys
// are not reported.
std::string SaveDataStream::MalformedKeys(const nlohmann::json& json) {
    std::string keys;
    for (const auto& [key, value] : json.items()) {
        PlayerSaveData probe;
        engine::ReadContext context("save record", engine::ReadContext::Errors::Counted,
                                    engine::ReadContext::UnknownKeys::Allowed);
        if (engine::ReadFields(nlohmann::json{{key, value}}, probe, context)) continue;
        if (!keys.empty()) keys += ", ";
        keys += key;
    }
    return keys;
}

std::shared_ptr<PlayerSaveData> SaveDataStream::TryGetOrLoadPlayerSaveData() {
    StoreState& state = State();
    // ReadFile returns a record on every path, so the cache is filled after this line.
    if (!state.cached) Cache(ReadFile());
    return state.cached;
}

// Changes not yet saved stay behind in the old record.
std::shared_ptr<PlayerSaveData> SaveDataStream::LoadPlayerSaveData() {
    Cache(ReadFile());
    return State().cached;
}

void SaveDataStream::SaveCachedData() {
    SavePlayerSaveData(TryGetOrLoadPlayerSaveData(), false);
}

void SaveDataStream::SavePlayerSaveData(const std::shared_ptr<PlayerSaveData>& target,
                                        bool overrideCachedData) {
    if (!target) return;
    // Comes before the checks, so the target becomes the cached record even when the file is then
    // not written.
    if (overrideCachedData) Cache(target);
    auto store = settings();
    if (!store) return;              // Said once when the settings were read; the file stays as it is.
    if (State().unreadable) return;  // Said once when it was loaded.
    // The damaged bytes must be on disk under their own name before the new file takes the place
    // of the old.
    if (!TryKeepDamaged()) {
        log.Error(
            "the damaged save file could not be kept; it is not replaced, and the record stays in memory");
        return;
    }
    // The write logs why; the record stays in memory as it is.
    if (!engine::Files::TryWriteReplacing(playerSaveDataPath(),
                                          EncodeFile(*target, store->key(), store->iv()),
                                          engine::FileMode::OwnerOnly))
        log.Error("the game could not be saved; the last save file, if any, is left as it was");
}

std::filesystem::path SaveDataStream::playerSaveDataPath() {
    // Joined as text because the name starts with a slash: the path operator "/" would take
    // "/player" as a rooted path and drop the folder. "data" gives "data/player".
    return engine::Files::DataFolder().string() + _playerSaveDataPath;
}

std::filesystem::path SaveDataStream::damagedSaveDataPath() {
    return engine::Files::DataFolder() / "player.damaged";
}

std::string SaveDataStream::ToJson(const PlayerSaveData& record, bool forLog) {
    // The cast is needed because Reflect is not const; writing only reads the fields.
    nlohmann::ordered_json json = engine::WriteFields(const_cast<PlayerSaveData&>(record));
    if (forLog) {
        // Blanks the JSON copy, not the record. These names must match the keys in Reflect: after
        // a rename there, the real value would show in the log.
        for (const char* key : {"_playerID", "_playFabID", "_playerName"}) json[key] = "";
    }
    // By default dump throws on invalid UTF-8, so one bad name would stop the save.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

engine::Bytes SaveDataStream::EncodeFile(const PlayerSaveData& record, std::string_view key,
                                         std::string_view iv) {
    engine::Bytes cipher;
    engine::Crypto::TryEncryptAes128Cbc(engine::AsBytes(ToJson(record)), engine::AsBytes(key),
                                        engine::AsBytes(iv), cipher);
    std::string base64 = engine::Crypto::Base64Encode(cipher);
    engine::Bytes file;
    // Padding fills the last block, so 20 bytes of JSON become 32 of cipher, 44 Base64 characters
    // and a file of 47 bytes with the mark.
    file.reserve(sizeof(kBom) + base64.size());
    for (unsigned char b : kBom) file.push_back(b);
    for (char c : base64) file.push_back(static_cast<std::uint8_t>(c));
    return file;
}

bool SaveDataStream::TryDecodeFile(engine::ByteView file, std::string_view key, std::string_view iv,
                                   PlayerSaveData& record, std::string& error) {
    // The size is tested first because the comparison reads three bytes. A file without the mark
    // is accepted too.
    if (file.size() >= 3 && std::equal(std::begin(kBom), std::end(kBom), file.begin()))
        file = file.subspan(3);
    // Base64 readers of the format skip white space.
    std::string text;
    text.reserve(file.size());
    for (auto byte : file) {
        char c = static_cast<char>(byte);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text += c;
    }
    engine::Bytes cipher;
    if (!engine::Crypto::TryBase64Decode(text, cipher)) {
        error = "it is not Base64 text";
        return false;
    }
    engine::Bytes plain;
    if (!engine::Crypto::TryDecryptAes128Cbc(cipher, engine::AsBytes(key), engine::AsBytes(iv), plain)) {
        error = "it does not decipher with the store's key";
        return false;
    }
    // A view into `plain`, not a copy, so `plain` must outlive the parsing.
    std::string_view line(reinterpret_cast<const char*>(plain.data()), plain.size());
    // Without a line break the search gives npos and the whole text is kept. Compact JSON escapes
    // breaks inside strings, so none can cut a record short.
    line = line.substr(0, line.find_first_of("\r\n"));
    // The parser's own messages may quote the text, which holds the login id: say only where.
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(line);
    } catch (const nlohmann::json::parse_error& ex) {
        error = "its record is not valid JSON (at byte " + std::to_string(ex.byte) + ")";
        return false;
    } catch (const nlohmann::json::exception&) {
        error = "its record is not valid JSON";
        return false;
    }
    if (!json.is_object()) {
        error = "its record is not a JSON object";
        return false;
    }
    // Read into a local record first, so a failure halfway cannot leave the caller's record partly
    // filled. ReadFile relies on this when it returns its default record after an error.
    PlayerSaveData read;
    // Older versions keep older keys: those are skipped quietly.
    engine::ReadContext context("save record", engine::ReadContext::Errors::Counted,
                                engine::ReadContext::UnknownKeys::Allowed);
    // One malformed value rejects the whole record, and the values that did read are not used.
    if (!engine::ReadFields(json, read, context)) {
        error = "its record holds " + std::to_string(context.errorCount()) + " malformed value(s) (" +
                MalformedKeys(json) + ")";
        return false;
    }
    record = std::move(read);
    return true;
}

std::shared_ptr<PlayerSaveData> SaveDataStream::ReadFile() {
    auto record = std::make_shared<PlayerSaveData>();
    // Cleared on each load, so saving works again once a later load can read the file.
    State().unreadable = false;
    const std::filesystem::path path = playerSaveDataPath();
    if (!engine::Files::Exists(path)) return record;
    auto store = settings();
    // The missing settings also stop SavePlayerSaveData, so this default record cannot overwrite
    // the file.
    if (!store) return record;

    engine::Bytes bytes;
    std::string error;
    if (!engine::Files::TryReadBytes(path, bytes, &error)) {
        State().unreadable = true;
        log.Error("{} cannot be read ({}); it is left as it is and the game runs on a record in memory",
                  path.string(), error);
        return record;
    }
    if (TryDecodeFile(bytes, store->key(), store->iv(), *record, error)) return record;

    // Stored before the attempt to keep them, so that a failed attempt leaves the bytes for the
    // next save.
    State().damaged = bytes;
    const bool kept = TryKeepDamaged();
    log.Error(
        "{} cannot be loaded: {}; {} and the game starts from a new record", path.string(), error,
        kept ? "it is kept as player.damaged" : "it will be kept as player.damaged before the next save");
    return record;
}

void SaveDataStream::RegisterProgressSource() {
    // The cache is looked up at each call, so a replaced record is followed without registering
    // again; after Forget the source gives null.
    WaypointProgress::SetSource([]() -> const WaypointProgress* { return State().cached.get(); });
}

std::shared_ptr<const SaveDataStreamSettings> SaveDataStream::settings() {
    StoreState& state = State();
    // Tests the flag and not the pointer, because null is also the remembered result of a failed
    // read.
    if (!state.settingsRead) {
        state.settings = ReadSettings();
        state.settingsRead = true;
    }
    return state.settings;
}

void SaveDataStream::set_settings(std::shared_ptr<const SaveDataStreamSettings> settings) {
    State().settings = std::move(settings);
    // Marks the settings as read, so the asset is not loaded over them. Null is taken as well and
    // stops file access as a failed read does.
    State().settingsRead = true;
}

// Saves nothing: changes not yet written are lost from the cache. Damaged bytes not yet kept can
// be dropped, because the file they came from has not been replaced.
void SaveDataStream::Forget() {
    StoreState& state = State();
    state.cached.reset();
    state.settings.reset();
    state.settingsRead = false;
    state.damaged.reset();
    state.unreadable = false;
}

}  // namespace morvella
