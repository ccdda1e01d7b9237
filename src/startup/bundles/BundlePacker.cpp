/*
 * Packs asset files into bundle archives as a definition prescribes, and writes a manifest archive
 * and a checksum report beside them. TryPack settles names, dependencies and file ownership before
 * it writes anything, then handles the bundles in definition order, so packed.files[b] belongs to
 * definition.bundles[b]. TryPackage runs it into a subfolder of the target, then copies the files
 * that no bundle took and writes the runtime settings. A failure part way leaves the files already
 * written in place.
 */
#include "startup/bundles/BundlePacker.h"

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/AssetBundleManifest.h"
#include "engine/platform/BundleArchive.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "startup/bundles/AssetBundleReportList.h"

namespace morvella::ABL {
namespace {

namespace fs = std::filesystem;

bool MatchParts(const std::vector<std::string>& pattern, size_t p, const std::vector<std::string>& path,
                size_t i);

// Scans greedily and backtracks only to the latest "*". For "a*c" against "abcc", the star first
// stands for nothing, then grows to "b" and finally to "bc", where the last "c" ends both strings.
bool MatchPart(std::string_view pattern, std::string_view text) {
    // "*" and "?" within one part.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star starts out matching nothing; star and mark remember where to resume if that
            // fails.
            star = p++;
            mark = t;
        } else if (star != std::string_view::npos) {
            // On a mismatch the star swallows one more character and the rest of the pattern is
            // tried again from there.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up and trailing stars can match nothing, so any other pattern character
    // left over means no match.
    return p == pattern.size();
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The "<=" keeps an empty last part: "a/" gives "a" and "", and an empty path gives one empty
    // part.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool MatchParts(const std::vector<std::string>& pattern, size_t p, const std::vector<std::string>& path,
                size_t i) {
    if (p == pattern.size()) return i == path.size();
    if (pattern[p] == "**") {
        for (size_t k = i; k <= path.size(); ++k)
            if (MatchParts(pattern, p + 1, path, k)) return true;
        return false;
    }
    return i < path.size() && MatchPart(pattern[p], path[i]) && MatchParts(pattern, p + 1, path, i + 1);
}

bool IsPattern(const std::string& path) {
    return path.find_first_of("*?") != std::string::npos;
}

// Returns paths relative to the folder, with "/" separators, so they compare directly with those
// in a definition. The sort is required by the binary search in TryPack. A missing folder yields
// an empty list, not an exception.
std::vector<std::string> AllFiles(const fs::path& assets) {
    std::vector<std::string> files;
    std::error_code code;
    for (auto it = fs::recursive_directory_iterator(assets, code);
         !code && it != fs::recursive_directory_iterator(); it.increment(code))
        if (it->is_regular_file()) files.push_back(it->path().lexically_relative(assets).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool BundlePacker::Matches(const std::string& pattern, const std::string& path) {
    return MatchParts(Split(pattern), 0, Split(path), 0);
}

bool BundleDefinition::TryRead(const fs::path& file, BundleDefinition& out, std::string& error) {
    std::string text;
    if (!engine::Files::TryReadText(file, text, &error)) {
        error = file.string() + ": " + (error.empty() ? "no such file" : error);
        return false;
    }
    // A syntax error needs no test of its own: at() throws on the discarded value and the catch
    // below reports it.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    out = {};
    // Name and paths are required, dependencies optional. After a failure, out may still hold the
    // bundles read before the bad one.
    try {
        for (const nlohmann::json& item : json.at("bundles")) {
            Bundle bundle;
            bundle.name = item.at("name").get<std::string>();
            bundle.paths = item.at("paths").get<std::vector<std::string>>();
            bundle.dependencies = item.value("dependencies", std::vector<std::string>{});
            out.bundles.push_back(std::move(bundle));
        }
    } catch (const nlohmann::json::exception& ex) {
        error = file.string() + ": not a bundle definition (" + ex.what() + ")";
        return false;
    }
    return true;
}

bool BundlePacker::TryPack(const BundleDefinition& definition, const fs::path& assets, const fs::path& out,
                           std::string& error, PackResult* result, std::optional<std::int64_t> timestamp,
                           const std::string& platform) {
    // Names and dependencies first: nothing is written for a definition that is refused.
    std::map<std::string, const BundleDefinition::Bundle*, std::less<>> byName;
    for (const auto& bundle : definition.bundles) {
        // "report" is refused because the checksum report is written as "Report" in the same
        // folder, and a file system that ignores case would treat the two as one file.
        if (!engine::AssetBundleManifest::IsPlainName(bundle.name) || bundle.name == "report") {
            error = "bundle name '" + bundle.name + "' is not a plain name (lower case, digits, _ - .)";
            return false;
        }
        if (!byName.emplace(bundle.name, &bundle).second) {
            error = "bundle '" + bundle.name + "' is defined twice";
            return false;
        }
    }
    // Runs once byName is complete, so a bundle may depend on one defined later. It also
    // guarantees that at() in the cycle search finds each dependency.
    for (const auto& bundle : definition.bundles)
        for (const std::string& dependency : bundle.dependencies)
            if (!byName.count(dependency) || dependency == bundle.name) {
                error = "bundle '" + bundle.name + "' depends on unknown bundle '" + dependency + "'";
                return false;
            }
    // Marks: 0 is unvisited, 1 is on the current path, 2 is finished. With a -> b -> a, the search
    // meets a again while it is still marked 1 and fails. A dependency shared by two bundles is
    // marked 2 the second time and passes.
    std::map<std::string, int> state;
    std::function<bool(const std::string&)> acyclic = [&](const std::string& name) {
        int& mark = state[name];
        if (mark == 1) return false;
        if (mark == 2) return true;
        mark = 1;
        for (const std::string& dependency : byName.at(name)->dependencies)
            if (!acyclic(dependency)) {
                if (error.empty()) error = "bundle dependencies form a cycle through '" + name + "'";
                return false;
            }
        state[name] = 2;
        return true;
    };
    for (const auto& bundle : definition.bundles)
        if (!acyclic(bundle.name)) return false;

    const std::vector<std::string> all = AllFiles(assets);
    std::map<std::string, std::string> owner;  // file -> bundle
    PackResult local;
    PackResult& packed = result ? *result : local;
    packed = {};
    for (const auto& bundle : definition.bundles) {
        std::vector<std::string> files;
        for (const std::string& path : bundle.paths) {
            std::vector<std::string> found;
            // A path without wildcards must name a listed file exactly; a folder's path does not
            // count, since only regular files are listed.
            if (IsPattern(path)) {
                for (const std::string& file : all)
                    if (Matches(path, file)) found.push_back(file);
            } else if (std::binary_search(all.begin(), all.end(), path)) {
                found.push_back(path);
            }
            // Each path has to find something, so a misspelt or outdated entry stops the packing
            // instead of quietly leaving files out.
            if (found.empty()) {
                error = "bundle '" + bundle.name + "': no file in " + assets.string() + " for '" + path + "'";
                return false;
            }
            for (const std::string& file : found) {
                // emplace keeps the first owner. Two paths of one bundle may therefore find the
                // same file, which is added once below, while a second bundle claiming it is an
                // error.
                auto [it, added] = owner.emplace(file, bundle.name);
                if (!added && it->second != bundle.name) {
                    error =
                        "'" + file + "' is in two bundles: '" + it->second + "' and '" + bundle.name + "'";
                    return false;
                }
                if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
            }
        }
        // Sorting makes the archive's input order independent of the order of paths in the
        // definition.
        std::sort(files.begin(), files.end());
        packed.files.push_back(std::move(files));
    }

    // Newest modification time among the packed files, in Unix seconds. As the default timestamp
    // it depends on the inputs, not on when the packing runs.
    std::int64_t newest = 0;
    const fs::path folder = out / platform;
    std::vector<engine::AssetBundleManifest::Entry> entries;
    AssetBundleReportList report;
    for (size_t b = 0; b < definition.bundles.size(); ++b) {
        const auto& bundle = definition.bundles[b];
        std::vector<std::pair<std::string, engine::Bytes>> contents;
        for (const std::string& file : packed.files[b]) {
            engine::Bytes bytes;
            if (!engine::Files::TryReadBytes(assets / file, bytes, &error)) {
                error = (assets / file).string() + ": " + error;
                return false;
            }
            std::error_code code;
            auto time = fs::last_write_time(assets / file, code);
            // A file whose time cannot be read is still packed; it just does not affect the
            // timestamp.
            if (!code) {
                auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::file_clock::to_sys(time).time_since_epoch())
                                   .count();
                newest = std::max<std::int64_t>(newest, seconds);
            }
            contents.emplace_back(file, std::move(bytes));
        }
        const fs::path archive = folder / bundle.name;
        if (!engine::BundleArchive::TryWrite(archive, std::move(contents), error)) return false;
        // The archive is read back so that the hash, checksum and size describe the bytes actually
        // on disk.
        engine::Bytes written;
        if (!engine::Files::TryReadBytes(archive, written, &error)) return false;
        std::string sha = engine::Crypto::Sha256Hex(written);
        // The entry gets both the first 32 hex digits of the SHA-256 and the full 64.
        entries.push_back({bundle.name, sha.substr(0, 32), sha, written.size(), bundle.dependencies});
        report.list.push_back(
            {bundle.name, engine::Crypto::Crc32(written), static_cast<std::int64_t>(written.size())});
        report.totalSize += static_cast<std::int64_t>(written.size());
        packed.written.push_back(archive);
    }
    // The manifest can only be built now, because it holds the hashes of the finished archives.
    // Its own archive is named after the platform and gets no row in the report.
    engine::AssetBundleManifest manifest(std::move(entries));
    std::string manifestText = manifest.ToJson().dump(2) + "\n";
    const fs::path manifestFile = folder / platform;
    if (!engine::BundleArchive::TryWrite(
            manifestFile, {{"assetbundlemanifest", engine::Bytes(manifestText.begin(), manifestText.end())}},
            error))
        return false;
    packed.written.push_back(manifestFile);
    report.timestamp = timestamp.value_or(newest);
    const fs::path reportFile = folder / "Report";
    if (!engine::Files::TryWriteReplacing(reportFile, report.ToJson() + "\n", engine::FileMode::Shared,
                                          &error))
        return false;
    packed.written.push_back(reportFile);
    return true;
}

bool BundlePacker::TryPackage(const BundleDefinition& definition, const fs::path& assets,
                              const fs::path& packaged, const std::string& prefix, std::string& error,
                              std::optional<std::int64_t> timestamp) {
    PackResult result;
    std::error_code code;
    // Emptying the target first keeps files of an earlier package from mixing with the new one. It
    // happens before the definition is checked, so the old contents are gone even if packing is
    // then refused.
    fs::remove_all(packaged, code);
    if (!TryPack(definition, assets, packaged / "AssetBundle", error, &result, timestamp)) return false;
    std::set<std::string> bundled;
    for (const auto& files : result.files) bundled.insert(files.begin(), files.end());
    for (const std::string& file : AllFiles(assets)) {
        // Skips files already inside a bundle, the settings file, which is written below, and
        // anything under "AssetBundle/", which would land among the packed archives. Comparing
        // rfind from position 0 with 0 is a prefix test.
        if (bundled.count(file) || file == "ABLRuntimeSettings" || file.rfind("AssetBundle/", 0) == 0)
            continue;
        // The result of creating the folder is not checked here, as copy_file resets the code and
        // fails itself if the folder is missing.
        fs::create_directories((packaged / file).parent_path(), code);
        fs::copy_file(assets / file, packaged / file, fs::copy_options::overwrite_existing, code);
        if (code) {
            error = (packaged / file).string() + ": " + code.message();
            return false;
        }
    }
    // Location 0 is StreamingAssets, the packaged folder, which is why both other addresses stay
    // empty.
    nlohmann::json settings = {{"_useAssetBundle", true},
                               {"_loadAllAssetBundlesWhenToInitialize", true},
                               {"_sceneAssetBundlePrefix", prefix},
                               {"_locationURI", {{"location", 0}, {"localURI", ""}, {"webURI", ""}}}};
    return engine::Files::TryWriteReplacing(packaged / "ABLRuntimeSettings", settings.dump(2) + "\n",
                                            engine::FileMode::Shared, &error);
}

}  // namespace morvella::ABL
