#pragma once
// The bundle loader's run-time settings, read from the optional JSON file "ABLRuntimeSettings"
// in the packaged asset folder. Without the file every setting keeps its default, and the
// default switches bundles off.
//
//   {"_useAssetBundle": true, "_locationURI": {"location": 2, "webURI": "https://cdn.example/b"}}

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/ReflectIO.h"
#include "startup/bundles/AssetBundleLocationURI.h"
#include "startup/bundles/IABLSettings.h"

namespace morvella::ABL {

class ABLRuntimeSettings final : public IABLSettings {
public:
    static constexpr const char* FILE_NAME = "ABLRuntimeSettings";

    /// The record loaded last; null (with an error line) before any load.
    static std::shared_ptr<ABLRuntimeSettings> instance();
    /// Loads the run-time file over the one record.
    static void LoadSettings();
    static void LoadSettings_Runtime(std::shared_ptr<ABLRuntimeSettings>& settings);
    static void LoadSettings_Editor(std::shared_ptr<ABLRuntimeSettings>& settings);
    /// Makes the record when null; keys in the file replace fields, absent keys leave them. A
    /// missing file changes nothing; an unparsable one is logged and changes nothing.
    static void LoadSettings(std::shared_ptr<ABLRuntimeSettings>& settings,
                             const std::filesystem::path& path);
    /// Writes the record as indented JSON (nothing for null).
    static void SaveSettings(const std::shared_ptr<ABLRuntimeSettings>& settings,
                             const std::filesystem::path& path);
    static void SaveSettings_Editor(const std::shared_ptr<ABLRuntimeSettings>& settings);
    /// Does nothing.
    static void SaveSettings();
    /// The packaged asset folder's file.
    static std::filesystem::path RuntimePath();
    /// The persistent data folder's file.
    static std::filesystem::path EditorPath();

    bool useAssetBundle() const override { return _useAssetBundle; }
    void set_useAssetBundle(bool use) { _useAssetBundle = use; }
    bool loadAllAssetBundlesWhenToInitialize() const override { return _loadAllAssetBundlesWhenToInitialize; }
    void set_loadAllAssetBundlesWhenToInitialize(bool load) { _loadAllAssetBundlesWhenToInitialize = load; }
    bool allowCaching() const override { return _useCaching; }
    void set_allowCaching(bool allow) { _useCaching = allow; }
    const std::string& sceneAssetBundleName() const override { return _sceneAssetBundleName; }
    void set_sceneAssetBundleName(std::string name) { _sceneAssetBundleName = std::move(name); }
    const std::string& sceneAssetBundlePrefix() const override { return _sceneAssetBundlePrefix; }
    void set_sceneAssetBundlePrefix(std::string prefix) { _sceneAssetBundlePrefix = std::move(prefix); }
    const AssetBundleLocationURI& locationURI() const override { return _locationURI; }

    void Reflect(engine::Reflector& r) {
        r("_useAssetBundle", _useAssetBundle)("_loadAllAssetBundlesWhenToInitialize",
                                              _loadAllAssetBundlesWhenToInitialize);
        r("_useCaching", _useCaching)("_locationURI", _locationURI);
        r("_sceneAssetBundleName", _sceneAssetBundleName)("_sceneAssetBundlePrefix", _sceneAssetBundlePrefix);
    }

private:
    bool _useAssetBundle = false;
    bool _loadAllAssetBundlesWhenToInitialize = true;
    bool _useCaching = true;
    AssetBundleLocationURI _locationURI;
    std::string _sceneAssetBundleName;
    std::string _sceneAssetBundlePrefix;
};

}  // namespace morvella::ABL
