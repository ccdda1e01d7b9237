#pragma once
// A loaded asset bundle. A bundle checked against its manifest's SHA-256 is mounted: its files
// are unpacked into a private folder and found by the asset database (and the scene reader)
// before the asset folder's. A bundle without a digest to check (the manifest bundle) is only
// read from, never mounted.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/BundleArchive.h"

namespace engine {

class AssetBundle {
public:
    /// Checks `bytes` and makes the bundle: the file's SHA-256 against `sha256` (when given,
    /// the bundle is then mounted), its CRC-32 against `crc` (when not 0), then the archive
    /// itself. Null with `error` naming the check that failed; nothing is mounted then.
    static std::shared_ptr<AssetBundle> TryCreate(std::string name, Bytes bytes, std::string_view sha256,
                                                  std::uint32_t crc, std::string& error,
                                                  const BundleLimits& limits = {});
    ~AssetBundle();

    const std::string& name() const { return _name; }
    bool isMounted() const { return _mounted; }
    const BundleArchive& archive() const { return *_archive; }

    /// Whether the bundle holds an asset of that name: an entry of that path, or of that path
    /// with an extension.
    bool Contains(std::string_view assetName) const;
    /// The asset's file, whole.
    bool TryLoadAssetBytes(std::string_view assetName, Bytes& out, std::string& error) const;

    /// Takes the bundle's files out of the asset lookup. With `unloadAllLoadedObjects` the
    /// assets already read from it are dropped from the cache too; without, they stay.
    void Unload(bool unloadAllLoadedObjects);
    /// Unloads every bundle still loaded in this run.
    static void UnloadAllAssetBundles(bool unloadAllObjects);
    /// The names of the bundles loaded and not unloaded.
    static std::vector<std::string> LoadedNames();

private:
    AssetBundle() = default;
    std::string _name;
    std::unique_ptr<BundleArchive> _archive;
    std::filesystem::path _folder;
    bool _mounted = false;
    bool _unloaded = false;
};

}  // namespace engine
