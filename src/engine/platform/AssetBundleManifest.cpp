/*
 * Reads the JSON list of bundles into entries and answers questions about names, hashes and
 * dependencies from them. TryParse checks each record by itself first, then the links between
 * records, and returns a manifest only if everything holds. The lookups rely on those checks: the
 * dependency walk would not end on a cycle. Entries keep the order of the list, and lookups by
 * name scan them from the front.
 */
#include "engine/platform/AssetBundleManifest.h"

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {

// Refusing a leading dot rules out "." and "..", and no slash or colon is allowed, so a name stays
// a single path component. Upper-case letters fail too.
bool AssetBundleManifest::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
}

// Upper-case digits fail, which lets digests be compared as plain text.
bool AssetBundleManifest::IsHex(std::string_view text, size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::TryParse(std::string_view text,
                                                                   std::string& error) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "manifest is not JSON";
        return nullptr;
    }
    // end() only fills in for a non-object here; the test below checks is_object() first.
    const auto bundles = json.is_object() ? json.find("bundles") : json.end();
    if (!json.is_object() || bundles == json.end() || !bundles->is_array()) {
        error = "manifest has no \"bundles\" list";
        return nullptr;
    }
    std::vector<Entry> entries;
    // Maps each name to its index in `entries`, for the duplicate, dependency and cycle checks.
    std::map<std::string, size_t, std::less<>> byName;
    for (const nlohmann::json& item : *bundles) {
        Entry entry;
        try {
            // at() throws on a missing key and get() on a wrong type, and both end in the catch
            // below. Only "dependencies" may be left out, which means none.
            entry.name = item.at("name").get<std::string>();
            entry.hash = item.at("hash").get<std::string>();
            entry.sha256 = item.at("sha256").get<std::string>();
            entry.size = item.at("size").get<std::uint64_t>();
            entry.dependencies = item.value("dependencies", std::vector<std::string>{});
        } catch (const nlohmann::json::exception&) {
            // The number is the record's zero-based place in the list, as every record before it
            // was accepted.
            error = "manifest entry " + std::to_string(entries.size()) + " is not a bundle record";
            return nullptr;
        }
        if (!IsPlainName(entry.name)) {
            error = "manifest names a bundle '" + entry.name + "' that is not a plain name";
            return nullptr;
        }
        // The lengths are checked first, so the comparison covers exactly the first 32 of the 64
        // digits.
        if (!IsHex(entry.sha256, 64) || !IsHex(entry.hash, 32) ||
            entry.sha256.compare(0, 32, entry.hash) != 0) {
            error = "manifest digests of '" + entry.name + "' are malformed";
            return nullptr;
        }
        if (!byName.emplace(entry.name, entries.size()).second) {
            error = "manifest names '" + entry.name + "' twice";
            return nullptr;
        }
        entries.push_back(std::move(entry));
    }
    // Runs after all records are read, because a bundle may depend on one listed later. A bundle
    // that depends on itself is refused here as well.
    for (const Entry& entry : entries)
        for (const std::string& dependency : entry.dependencies)
            if (!byName.count(dependency) || dependency == entry.name) {
                error = "bundle '" + entry.name + "' depends on unknown '" + dependency + "'";
                return nullptr;
            }
    // `entries` is moved from here on, so the code below uses the manifest's own list. The indexes
    // in byName still fit it.
    auto manifest = std::make_shared<AssetBundleManifest>(std::move(entries));
    // A cycle would make the dependency walk endless.
    std::vector<int> state(manifest->_entries.size(), 0);
    // Depth-first walk with three states: 0 not visited, 1 on the current path, 2 finished. For a
    // -> b -> a, both are set to 1 and coming back to a finds 1, a cycle. State 2 lets a shared
    // dependency be reached twice without being walked again.
    std::function<bool(size_t)> acyclic = [&](size_t i) {
        if (state[i] == 1) return false;
        if (state[i] == 2) return true;
        state[i] = 1;
        for (const std::string& dependency : manifest->_entries[i].dependencies)
            if (!acyclic(byName.find(dependency)->second)) return false;
        state[i] = 2;
        return true;
    };
    // Each entry is a start, since the graph may fall into separate parts. The error names the
    // start of the walk, which may only lead to the cycle and not be on it.
    for (size_t i = 0; i < state.size(); ++i)
        if (!acyclic(i)) {
            error = "manifest dependencies of '" + manifest->_entries[i].name + "' form a cycle";
            return nullptr;
        }
    return manifest;
}

// Writes the same keys that TryParse reads, so the result can be parsed back.
nlohmann::json AssetBundleManifest::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& entry : _entries)
        list.push_back({{"name", entry.name},
                        {"hash", entry.hash},
                        {"sha256", entry.sha256},
                        {"size", entry.size},
                        {"dependencies", entry.dependencies}});
    return {{"bundles", list}};
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const Entry& entry : _entries) names.push_back(entry.name);
    return names;
}

// The pointer leads into this manifest's list and is good only while the manifest lives.
const AssetBundleManifest::Entry* AssetBundleManifest::Find(std::string_view name) const {
    for (const Entry& entry : _entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Adds a bundle after its own dependencies. If a needs b and c, and b needs c, the walk adds c,
// then b, then skips c: the result is c, b. `name` itself is not included, and an unknown name
// gives an empty list. The entries must be free of cycles, which TryParse checks and the
// constructor does not.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    std::vector<std::string> all;
    std::function<void(const Entry&)> walk = [&](const Entry& entry) {
        for (const std::string& dependency : entry.dependencies) {
            if (std::find(all.begin(), all.end(), dependency) != all.end()) continue;
            if (const Entry* inner = Find(dependency)) walk(*inner);
            if (std::find(all.begin(), all.end(), dependency) == all.end()) all.push_back(dependency);
        }
    };
    if (const Entry* entry = Find(name)) walk(*entry);
    return all;
}

std::string AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->hash : std::string();
}

}  // namespace engine
