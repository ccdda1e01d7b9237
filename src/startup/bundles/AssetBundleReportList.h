#pragma once
// The checksum report beside the manifest: each bundle's CRC-32 and size, the total size and
// when it was packed (Unix seconds).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvella::ABL {

struct AssetBundleReport {
    std::string assetBundleName;
    std::uint32_t crc = 0;
    std::int64_t size = 0;
};

class AssetBundleReportList {
public:
    /// Reads the report's JSON; null with `error` for text that is not a report, or a row
    /// whose name is not a plain bundle name.
    static std::shared_ptr<AssetBundleReportList> TryParse(std::string_view json, std::string& error);
    std::string ToJson() const;

    /// The `crc` of the first row of that name, 0 when none.
    std::uint32_t GetCRC(std::string_view name) const;

    std::int64_t totalSize = 0;
    std::int64_t timestamp = 0;
    std::vector<AssetBundleReport> list;
};

}  // namespace morvella::ABL
