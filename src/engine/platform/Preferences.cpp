/*
 * Keeps string preferences in a map loaded from one JSON file and writes them back only on Save.
 * The lookups, the setters and Save all call EnsureLoaded first, so the file is read on first use
 * and at most once per store. The process-wide store sits in a function-local static that
 * Preferences::Current fills when it is empty.
 */
#include "engine/platform/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

const Logger log{"platform"};

std::shared_ptr<IPreferences>& CurrentStore() {
    static std::shared_ptr<IPreferences> store;
    return store;
}

}  // namespace

FilePreferences::FilePreferences(std::filesystem::path file) : _file(std::move(file)) {}

void FilePreferences::EnsureLoaded() {
    if (_loaded) return;
    // Set before reading, so a missing file or a failed read is not tried again.
    _loaded = true;
    std::string text;
    if (!Files::Exists(_file) || !Files::TryReadText(_file, text)) return;
    // With exceptions off, bad text gives a discarded value, for which is_object() is false; an
    // empty file therefore counts as damaged too.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    bool good = json.is_object();
    if (good) {
        for (auto& [key, value] : json.items()) {
            if (!value.is_string()) {
                good = false;
                break;
            }
            _values[key] = value.get<std::string>();
        }
    }
    if (good) return;
    // Entries read before the bad one go as well: {"a":"x","b":1} leaves nothing, not just "a".
    _values.clear();
    std::filesystem::path damaged = _file;
    damaged.replace_extension(".damaged");
    const bool kept = Files::TryWriteReplacing(damaged, text, FileMode::OwnerOnly);
    log.Error("{} is not a JSON object of strings; {}the preferences start empty", _file.string(),
              kept ? "it is kept as " + damaged.filename().string() + " and " : std::string());
}

bool FilePreferences::HasKey(std::string_view key) {
    EnsureLoaded();
    return _values.find(key) != _values.end();
}

std::string FilePreferences::GetString(std::string_view key, std::string_view fallback) {
    EnsureLoaded();
    auto it = _values.find(key);
    return it == _values.end() ? std::string(fallback) : it->second;
}

void FilePreferences::SetString(std::string_view key, std::string_view value) {
    EnsureLoaded();
    _values[std::string(key)] = std::string(value);
}

void FilePreferences::DeleteKey(std::string_view key) {
    EnsureLoaded();
    if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

bool FilePreferences::Save() {
    EnsureLoaded();
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : _values) json[key] = value;
    // The replace handler turns invalid UTF-8 into U+FFFD where the default one would throw.
    return Files::TryWriteReplacing(
        _file, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), FileMode::OwnerOnly);
}

IPreferences& Preferences::Current() {
    auto& store = CurrentStore();
    if (!store) store = std::make_shared<FilePreferences>(Files::DataFolder() / kFileName);
    return *store;
}

void Preferences::SetCurrent(std::shared_ptr<IPreferences> store) {
    // Destroys the previous store if this was its last owner, so a reference from Current() must
    // not be kept across this call.
    CurrentStore() = std::move(store);
}

}  // namespace engine
