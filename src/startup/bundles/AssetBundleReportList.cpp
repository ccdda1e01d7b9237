/*
 * Converts the checksum report between JSON text and rows in memory, and finds a bundle's checksum
 * by scanning those rows. Parsing is all or nothing: one bad row discards the whole report.
 */
#include "startup/bundles/AssetBundleReportList.h"

#include <nlohmann/json.hpp>

#include "engine/platform/AssetBundleManifest.h"

namespace morvella::ABL {

std::shared_ptr<AssetBundleReportList> AssetBundleReportList::TryParse(std::string_view text,
                                                                       std::string& error) {
    // With exceptions switched off here, a syntax error comes back as a discarded value instead of
    // being thrown.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the report is not a JSON object";
        return nullptr;
    }
    auto report = std::make_shared<AssetBundleReportList>();
    // value() fills in the default for a missing key but throws when a key holds the wrong type,
    // so the catch below handles misfits, not omissions.
    try {
        report->totalSize = json.value("totalSize", std::int64_t{0});
        report->timestamp = json.value("timestamp", std::int64_t{0});
        // A missing or null list gives a report without rows; a list of another type makes get_ref
        // throw.
        if (auto rows = json.find("list"); rows != json.end() && !rows->is_null()) {
            for (const nlohmann::json& row : rows->get_ref<const nlohmann::json::array_t&>()) {
                AssetBundleReport entry;
                entry.assetBundleName = row.value("assetBundleName", std::string());
                entry.crc = row.value("crc", std::uint32_t{0});
                entry.size = row.value("size", std::int64_t{0});
                // A row without a name arrives here as "" and goes through the same test.
                if (!engine::AssetBundleManifest::IsPlainName(entry.assetBundleName) &&
                    entry.assetBundleName != "Linux") {
                    error =
                        "the report names a bundle '" + entry.assetBundleName + "' that is not a plain name";
                    return nullptr;
                }
                report->list.push_back(std::move(entry));
            }
        }
    } catch (const nlohmann::json::exception& ex) {
        error = std::string("the report does not fit: ") + ex.what();
        return nullptr;
    }
    return report;
}

std::string AssetBundleReportList::ToJson() const {
    nlohmann::json rows = nlohmann::json::array();
    for (const AssetBundleReport& row : list)
        rows.push_back({{"assetBundleName", row.assetBundleName}, {"crc", row.crc}, {"size", row.size}});
    return nlohmann::json{{"totalSize", totalSize}, {"timestamp", timestamp}, {"list", rows}}.dump(2);
}

// A stored checksum may itself be 0, so the result alone does not tell whether the name was found.
std::uint32_t AssetBundleReportList::GetCRC(std::string_view name) const {
    for (const AssetBundleReport& row : list)
        if (row.assetBundleName == name) return row.crc;
    return 0;
}

}  // namespace morvella::ABL
