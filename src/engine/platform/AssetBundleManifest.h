#pragma once
// The manifest of a set of asset bundles: each bundle's name, version hash (the first half of
// its SHA-256, hex), full SHA-256, size and direct dependencies. It is the JSON asset
// "assetbundlemanifest" of the manifest bundle, and what every other bundle is checked against.

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundleManifest {
public:
    struct Entry {
        std::string name;
        std::string hash;    ///< 32 lower-case hex digits
        std::string sha256;  ///< 64 lower-case hex digits
        std::uint64_t size = 0;
        std::vector<std::string> dependencies;  ///< direct ones
    };

    /// Parses and checks a manifest: plain names, well-formed digests whose hash is the first
    /// half of the SHA-256, known dependencies, no cycle, no name twice. Null with `error` otherwise.
    static std::shared_ptr<AssetBundleManifest> TryParse(std::string_view json, std::string& error);
    nlohmann::json ToJson() const;
    explicit AssetBundleManifest(std::vector<Entry> entries) : _entries(std::move(entries)) {}

    /// Names in manifest order.
    std::vector<std::string> GetAllAssetBundles() const;
    /// Every bundle `name` needs, directly or not, dependencies before what needs them.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;
    /// The version hash, "" for a bundle not in the manifest.
    std::string GetAssetBundleHash(std::string_view name) const;
    const Entry* Find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return _entries; }

    /// Lower-case letters, digits, "_", "-" and "." (not first), at most 100 characters: a
    /// name that is safe in an address and as a file name.
    static bool IsPlainName(std::string_view name);
    static bool IsHex(std::string_view text, size_t digits);

private:
    std::vector<Entry> _entries;
};

}  // namespace engine
