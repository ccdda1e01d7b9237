#pragma once
// Remote settings: string values by key that the game can change without a new build (the
// accepted app versions, the store address). They come from a JSON object in a file in the
// data folder or the asset folder, or are fetched once at start from a configured address;
// with no source, or a bad one, the defaults hold and a log line says so.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class WebRequest;
class WebService;

class RemoteSettings {
public:
    RemoteSettings() = default;
    /// Cancels a fetch still running.
    ~RemoteSettings();
    RemoteSettings(const RemoteSettings&) = delete;
    RemoteSettings& operator=(const RemoteSettings&) = delete;

    /// The file looked for in the data folder, then in the asset folder.
    static constexpr std::string_view kFileName = "remote-settings.json";

    /// The process-wide settings the game reads.
    static RemoteSettings& Main();

    /// Values used for keys no source gives.
    void SetDefaults(std::map<std::string, std::string, std::less<>> defaults);
    /// Where Load fetches from; empty (the default) means the files.
    void set_address(std::string address) { _address = std::move(address); }
    const std::string& address() const { return _address; }

    /// Loads once: from the configured address through `web` (the returned request, which a
    /// routine may wait on, applies the values when it ends), else from the first file found.
    /// Returns nothing when no fetch was started. Later calls do nothing and return nothing.
    std::shared_ptr<WebRequest> Load(WebService& web);

    /// Reads a JSON object of key-value pairs from a file over the current values. Strings are
    /// taken as they are, numbers and truth values as their JSON text; other values are skipped.
    bool TryLoadFile(const std::filesystem::path& path);
    bool TryApplyJson(std::string_view json, std::string_view source);

    /// The value of `key`: loaded, else default, else `fallback`.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool TryGetString(std::string_view key, std::string& out) const;
    bool HasKey(std::string_view key) const;

    /// Seconds the fetch may take before the defaults are used.
    static constexpr float kFetchTimeoutSeconds = 10.0f;

    /// Load has finished (with values or with the defaults).
    bool isReady() const { return _ready; }

    /// Forgets the values, defaults and address and cancels a fetch, so Load runs again (every
    /// engine's end does it for Main()).
    void Reset();

private:
    std::map<std::string, std::string, std::less<>> _defaults;
    std::map<std::string, std::string, std::less<>> _values;
    std::string _address;
    std::shared_ptr<WebRequest> _fetch;
    bool _loadStarted = false;
    bool _ready = false;
};

}  // namespace engine
