#pragma once
// Packs asset bundles from the asset folder: from a definition (each bundle's name, its paths
// or patterns, its dependencies) it writes one archive per bundle, the manifest bundle named
// after the platform folder and the checksum report. The same inputs give the same bytes.
// Only the packing tool and the tests use it; the game reads what it writes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvella::ABL {

struct BundleDefinition {
    struct Bundle {
        std::string name;
        /// Asset paths, or patterns: "*" and "?" within one folder, "**" across folders.
        std::vector<std::string> paths;
        std::vector<std::string> dependencies;
    };
    std::vector<Bundle> bundles;

    /// Reads a definition file; false with `error` for one that does not fit.
    static bool TryRead(const std::filesystem::path& file, BundleDefinition& out, std::string& error);
};

struct PackResult {
    /// Asset paths each bundle holds, in bundle order.
    std::vector<std::vector<std::string>> files;
    std::vector<std::filesystem::path> written;
};

class BundlePacker {
public:
    /// Writes `<out>/<platform>/<name>` for each bundle, `<out>/<platform>/<platform>` and
    /// `<out>/<platform>/Report`. Refuses names that are not plain, unknown dependencies,
    /// cycles, a file in two bundles and paths or patterns that find no file. `timestamp`
    /// (Unix seconds) defaults to the newest input file's time.
    static bool TryPack(const BundleDefinition& definition, const std::filesystem::path& assets,
                        const std::filesystem::path& out, std::string& error, PackResult* result = nullptr,
                        std::optional<std::int64_t> timestamp = std::nullopt,
                        const std::string& platform = "Linux");
    /// Writes a packaged asset folder: the asset folder less what the bundles hold, the bundles
    /// under AssetBundle/, and run-time settings that switch bundles on with `prefix`.
    static bool TryPackage(const BundleDefinition& definition, const std::filesystem::path& assets,
                           const std::filesystem::path& packaged, const std::string& prefix,
                           std::string& error, std::optional<std::int64_t> timestamp = std::nullopt);
    /// Whether `path` (a relative generic path) matches `pattern`.
    static bool Matches(const std::string& pattern, const std::string& path);
};

}  // namespace morvella::ABL
