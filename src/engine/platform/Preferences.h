#pragma once
// Key-value preferences: strings by key, kept in memory and written only by an explicit
// Save(). Behind an interface so a phone build can use the system's store; the desktop one
// (FilePreferences) keeps one JSON object of strings in "preferences.json" in the data folder,
// owner-only and replaced crash-safely. A damaged file is kept as "preferences.damaged"
// with one log line, and the store starts empty. Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class IPreferences {
public:
    virtual ~IPreferences() = default;
    virtual bool HasKey(std::string_view key) = 0;
    /// The value under `key`, or `fallback` when there is none.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    /// Writes what was set; false (logged) when that failed.
    virtual bool Save() = 0;
};

class FilePreferences : public IPreferences {
public:
    /// Read on first use; nothing is written until Save().
    explicit FilePreferences(std::filesystem::path file);

    bool HasKey(std::string_view key) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    bool Save() override;
    const std::filesystem::path& file() const { return _file; }

private:
    void EnsureLoaded();
    std::filesystem::path _file;
    std::map<std::string, std::string, std::less<>> _values;
    bool _loaded = false;
};

class Preferences {
public:
    /// The store in use: a FilePreferences on "preferences.json" in the data folder, made on
    /// first use, unless one was set.
    static IPreferences& Current();
    /// Null goes back to the default store (made again on next use).
    static void SetCurrent(std::shared_ptr<IPreferences> store);
    static constexpr const char* kFileName = "preferences.json";
};

}  // namespace engine
