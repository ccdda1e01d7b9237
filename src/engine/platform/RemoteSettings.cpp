/*
 * Loads string settings once, from a fetched JSON object or a local file, and answers lookups from
 * the loaded values first and the defaults second. Load picks the source, and both routes end in
 * TryApplyJson, which merges into _values and leaves _defaults alone, so the defaults still answer
 * after a failed load. The address has to be set before Load, since later calls return at once
 * until Reset.
 */
#include "engine/platform/RemoteSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebService.h"

namespace engine {
namespace {

const Logger log{"platform"};

const bool kReset = ProcessState::Register("remote settings", [] { RemoteSettings::Main().Reset(); });

}  // namespace

RemoteSettings& RemoteSettings::Main() {
    static RemoteSettings settings;
    return settings;
}

RemoteSettings::~RemoteSettings() {
    if (_fetch) _fetch->Cancel();
}

void RemoteSettings::Reset() {
    // The fetch callback holds `this` and would write to the state cleared below, so a running
    // fetch is stopped first.
    if (_fetch) _fetch->Cancel();
    _fetch = nullptr;
    _defaults.clear();
    _values.clear();
    _address.clear();
    _loadStarted = false;
    _ready = false;
}

void RemoteSettings::SetDefaults(std::map<std::string, std::string, std::less<>> defaults) {
    _defaults = std::move(defaults);
}

std::shared_ptr<WebRequest> RemoteSettings::Load(WebService& web) {
    if (_loadStarted) return nullptr;
    _loadStarted = true;

    if (!_address.empty()) {
        // The address is configured, and may be a local server's plain http:// one.
        WebRequestDef fetch = WebRequestDef::Get(_address, kFetchTimeoutSeconds);
        fetch.allowHttp = true;
        // Send does not run the callback itself, even for a refused request; WebService::Poll
        // does. So _fetch is assigned before the callback clears it, and Poll's own reference
        // keeps `request` alive afterwards.
        _fetch = web.Send(std::move(fetch), [this](WebRequest& request) {
            _ready = true;
            _fetch = nullptr;
            std::string where = WebService::RedactedUrl(request.url());
            if (!request.IsSuccess()) {
                log.Warning("remote settings not fetched from {} ({}); using the defaults", where,
                            request.error());
                return;
            }
            TryApplyJson(request.text(), where);
        });
        return _fetch;
    }

    _ready = true;
    // The first file that exists decides: if the one in the data folder cannot be parsed, the
    // asset folder is not tried.
    for (const std::filesystem::path& folder : {Files::DataFolder(), Files::AssetFolder()}) {
        std::filesystem::path path = folder / kFileName;
        if (Files::Exists(path)) {
            TryLoadFile(path);
            return nullptr;
        }
    }
    log.Info("no remote settings address or {} file; using the defaults", kFileName);
    return nullptr;
}

bool RemoteSettings::TryLoadFile(const std::filesystem::path& path) {
    std::string text;
    std::string error;
    if (!Files::TryReadText(path, text, &error)) {
        log.Warning("remote settings not read ({}); using the defaults", error);
        return false;
    }
    return TryApplyJson(text, path.string());
}

bool RemoteSettings::TryApplyJson(std::string_view json, std::string_view source) {
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log.Warning("remote settings from {} are not a JSON object; using the defaults", source);
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            _values[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // The JSON text is stored, so 3 becomes "3" and true becomes "true".
            _values[key] = value.dump();
        } else {
            // Null, arrays and objects land here; a value already held for the key stays.
            log.Warning("remote setting {} from {} is not a single value; skipped", key, source);
        }
    }
    return true;
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view fallback) const {
    std::string value;
    return TryGetString(key, value) ? value : std::string(fallback);
}

bool RemoteSettings::TryGetString(std::string_view key, std::string& out) const {
    // A loaded empty string still counts as found and hides the default. `out` is left alone when
    // neither map has the key.
    if (auto at = _values.find(key); at != _values.end()) {
        out = at->second;
        return true;
    }
    if (auto at = _defaults.find(key); at != _defaults.end()) {
        out = at->second;
        return true;
    }
    return false;
}

bool RemoteSettings::HasKey(std::string_view key) const {
    return _values.contains(key) || _defaults.contains(key);
}

}  // namespace engine
