/*
 * Resolves asset paths to files and caches what was read from them, all in one process-wide state.
 * A get looks in the cache first, then takes the full path from the latest mount that lists the
 * asset, or else from the root folder. Settings assets are parsed as JSON and built by FromJson,
 * while other kinds go to the loader registered for their type. Successful reads are cached and,
 * if a mount lists the path, noted with its name so that unmounting can drop them. Failed reads
 * are not cached, so the next get tries again.
 */
#include "engine/scene/Asset.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

const Logger log{"assets"};

struct MountRecord {
    std::string name;
    std::filesystem::path folder;
    std::set<std::string, std::less<>> files;  // entries, with extensions
    // An entry "settings/World.json" is kept here as "settings/World", so paths without an
    // extension match too.
    std::set<std::string, std::less<>> stems;  // entries less their extension
};

struct AssetState {
    std::string root = "assets";
    std::vector<MountRecord> mounts;  // latest last
    // Cached asset paths that were read from a mount, and which.
    std::map<std::string, std::string, std::less<>> fromMount;
    // Keyed by path alone: a path holds one settings asset, whatever kind is asked for.
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> settings;
    // Keyed by path and type, so the same file can be cached once for each type it is loaded as.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> loaded;
    std::map<std::type_index, Assets::Loader> loaders;
};

// Built on first use, so static initializers such as kReset can rely on it.
AssetState& State() {
    static AssetState state;
    return state;
}

// A mount left by one engine must not be found by the next.
const bool kReset = ProcessState::Register("asset mounts", [] {
    State().mounts.clear();
    State().fromMount.clear();
});

// A path that names an existing file is kept as it is; otherwise ".json" is added. The folder
// check lets "settings/World" reach World.json even when a folder World lies beside it.
std::string JsonPathOf(std::string_view path) {
    std::string full = Assets::FullPath(path);
    if (std::filesystem::exists(full) && !std::filesystem::is_directory(full)) return full;
    return full + ".json";
}

}  // namespace

void Assets::SetRoot(std::string folder) {
    State().root = std::move(folder);
    // Cached assets were found under the old root. Mounts and loaders stay.
    ClearCache();
}

const std::string& Assets::root() {
    return State().root;
}

namespace {

// The returned pointer goes into the mounts vector and holds only until a mount is added or
// removed.
const MountRecord* MountOf(std::string_view path) {
    const auto& mounts = State().mounts;
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
        if (it->files.count(path) || it->stems.count(path)) return &*it;
    return nullptr;
}

void NoteSource(std::string_view path) {
    if (const MountRecord* mount = MountOf(path)) State().fromMount[std::string(path)] = mount->name;
}

// Forgets the cached assets noted for one mount, or for every mount when `name` is null. Whoever
// still holds a shared_ptr to such an asset keeps it alive.
void DropFromMount(const std::string* name) {
    AssetState& state = State();
    for (auto it = state.fromMount.begin(); it != state.fromMount.end();) {
        if (name && it->second != *name) {
            ++it;
            continue;
        }
        // The note's key is used for both erasures, so the note itself has to go last.
        state.settings.erase(it->first);
        std::erase_if(state.loaded, [&](const auto& entry) { return entry.first.first == it->first; });
        it = state.fromMount.erase(it);
    }
}

}  // namespace

std::string Assets::FullPath(std::string_view path) {
    // No extension is added here: "settings/World" found by its stem gives a path still without
    // ".json", which JsonPathOf appends.
    if (const MountRecord* mount = MountOf(path)) return (mount->folder / path).string();
    return (std::filesystem::path(State().root) / path).string();
}

void Assets::Mount(std::string name, std::filesystem::path folder, std::vector<std::string> entries) {
    // Removing the old mount first keeps names unique and puts the new one at the back, where it
    // is searched first. Assets cached from the old one stay.
    Unmount(name);
    MountRecord mount{std::move(name), std::move(folder), {}, {}};
    for (std::string& entry : entries) {
        std::filesystem::path path(entry);
        // generic_string keeps the forward slashes that asset paths are looked up with.
        if (path.has_extension()) mount.stems.insert((path.parent_path() / path.stem()).generic_string());
        mount.files.insert(std::move(entry));
    }
    State().mounts.push_back(std::move(mount));
}

bool Assets::Unmount(std::string_view name, bool dropLoaded) {
    auto& mounts = State().mounts;
    auto it =
        std::find_if(mounts.begin(), mounts.end(), [&](const MountRecord& m) { return m.name == name; });
    if (it == mounts.end()) return false;
    // Copied because erasing the record destroys its name, which DropFromMount still needs.
    const std::string kept = it->name;
    mounts.erase(it);
    if (dropLoaded) DropFromMount(&kept);
    return true;
}

void Assets::UnmountAll(bool dropLoaded) {
    State().mounts.clear();
    if (dropLoaded) DropFromMount(nullptr);
}

bool Assets::IsMounted(std::string_view name) {
    const auto& mounts = State().mounts;
    return std::any_of(mounts.begin(), mounts.end(), [&](const MountRecord& m) { return m.name == name; });
}

std::string Assets::MountedFile(std::string_view file) {
    const auto& mounts = State().mounts;
    // Only full file names are compared, so unlike MountOf this does not match a path without its
    // extension.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
        if (it->files.count(file)) return (it->folder / file).string();
    return {};
}

bool Assets::Exists(std::string_view path) {
    // A mount's entry list is taken at its word; the disk is checked only for paths no mount has.
    if (MountOf(path)) return true;
    std::string full = FullPath(path);
    return std::filesystem::exists(full) || std::filesystem::exists(full + ".json");
}

// Replaces whatever settings asset the path had. The asset must not be null, and its name is left
// as the caller set it.
void Assets::Put(std::string_view path, std::shared_ptr<Asset> asset) {
    asset->_assetPath = std::string(path);
    State().settings[std::string(path)] = std::move(asset);
}

void Assets::ClearCache() {
    State().settings.clear();
    State().loaded.clear();
    State().fromMount.clear();
}

void Assets::AddLoader(const std::type_info& type, Loader loader) {
    State().loaders[type] = std::move(loader);
}

std::string Assets::KindName(const std::type_info& type) {
    std::string name = TypeRegistry::NameOf(type);
    if (!name.empty()) return name;
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

namespace {

// "it is a Template asset, not the MVGameSettings asked for".
std::string WrongKind(const Asset& found, const std::type_info& wanted) {
    std::string text = "it is a " + Assets::KindName(typeid(found)) + " asset";
    // Every asset is an Asset, so when that is the wanted type there is no narrower kind to name.
    if (wanted != typeid(Asset)) text += ", not the " + Assets::KindName(wanted) + " asked for";
    return text;
}

}  // namespace

std::shared_ptr<Asset> Assets::FromJson(const nlohmann::json& json, ReadContext& context,
                                        const std::function<bool(const Asset&)>& accepts,
                                        const std::function<std::shared_ptr<Asset>()>& make,
                                        const std::type_info& wanted) {
    if (!json.is_object()) {
        context.Error(std::string("an asset must be a JSON object, not ") + json.type_name());
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    // A "type" that is not a string is reported and then treated as absent: {"type": 5} still
    // becomes the kind `make` builds, or fails if there is no `make`. An unknown type name, in
    // contrast, gives null at once.
    const nlohmann::json* type = json.contains("type") ? &json["type"] : nullptr;
    if (type && !type->is_string()) {
        context.PushKey("type");
        context.Error(std::string("expected an asset type name, not ") + type->type_name());
        context.PopKey();
        type = nullptr;
    }
    if (type) {
        std::string name = type->get<std::string>();
        asset = TypeRegistry::CreateAsset(name);
        if (!asset) {
            context.Error("unknown asset type '" + name + "'");
            return nullptr;
        }
    } else if (make) {
        asset = make();
    } else {
        context.Error("the asset needs a \"type\"");
        return nullptr;
    }
    // Checked before reading, so an asset of the wrong kind never has its fields read or OnLoaded
    // called.
    if (!accepts(*asset)) {
        context.Error(WrongKind(*asset, wanted));
        return nullptr;
    }
    if (auto name = json.find("name"); name != json.end()) {
        if (name->is_string()) {
            asset->set_name(name->get<std::string>());
        } else {
            context.PushKey("name");
            context.Error(std::string("expected a string, not ") + name->type_name());
            context.PopKey();
        }
    }
    // Readers that keep to their field list know these two keys.
    context.SetReaderKeys({"type", "name"});
    // Both ways out of Read take the reader keys back, since the context goes on being used by the
    // caller.
    try {
        asset->Read(json, context);
    } catch (const std::exception& ex) {
        // Readers of their own check what they take; one that throws leaves the asset out.
        context.TakeReaderKeys();
        context.Error(ex.what());
        return nullptr;
    }
    context.TakeReaderKeys();
    // For a file asset, GetSettings sets the path and the fallback name only after this, so
    // OnLoaded sees an empty assetPath.
    asset->OnLoaded();
    return asset;
}

std::shared_ptr<Asset> Assets::GetSettings(std::string_view path,
                                           const std::function<bool(const Asset&)>& accepts,
                                           const std::function<std::shared_ptr<Asset>()>& make) {
    AssetState& state = State();
    // A cached asset of another kind gives null without reading the file again.
    if (auto it = state.settings.find(path); it != state.settings.end())
        return accepts(*it->second) ? it->second : nullptr;

    std::string file = JsonPathOf(path);
    // A path with a NUL byte names some other file (or a folder) to the system: treat it as missing.
    std::error_code ec;
    std::ifstream in;
    // With an error code, is_regular_file returns false instead of throwing. The stream then stays
    // closed and the path is reported as missing below.
    if (path.find('\0') == std::string_view::npos && std::filesystem::is_regular_file(file, ec))
        in.open(file);
    if (!in.is_open() || !in) {
        log.Warning("{}: settings file is missing", file);
        return nullptr;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& ex) {
        log.Error("{}: malformed JSON: {}", file, ex.what());
        return nullptr;
    }
    ReadContext context(file);
    // Cached whatever its kind, so a reader asking for another kind just gets null.
    std::shared_ptr<Asset> asset = FromJson(
        json, context, [](const Asset&) { return true; }, make);
    if (!asset) return nullptr;
    asset->_assetPath = std::string(path);
    // Without a "name" key, "settings/World" is named "World".
    if (asset->name().empty()) asset->set_name(std::filesystem::path(std::string(path)).stem().string());
    // Stored before the kind is checked, which is what lets WhyNot name the kind that was found.
    state.settings[std::string(path)] = asset;
    NoteSource(path);
    return accepts(*asset) ? asset : nullptr;
}

// Looks only in the cache, so a missing or malformed file gives "". It does not compare the kinds
// itself; call it after a Get has returned null.
std::string Assets::WhyNot(std::string_view path, const std::type_info& wanted) {
    auto it = State().settings.find(path);
    if (it == State().settings.end()) return {};
    return WrongKind(*it->second, wanted);
}

std::shared_ptr<void> Assets::GetLoaded(std::string_view path, const std::type_info& type) {
    AssetState& state = State();
    auto key = std::make_pair(std::string(path), std::type_index(type));
    if (auto it = state.loaded.find(key); it != state.loaded.end()) return it->second;
    auto loader = state.loaders.find(type);
    if (loader == state.loaders.end()) {
        log.Error("no loader for assets of type {} ('{}')", type.name(), path);
        return nullptr;
    }
    // The loader gets the path with no extension added. Get casts the result back to T unchecked,
    // relying on the loader being registered under that same type.
    std::shared_ptr<void> loaded = loader->second(FullPath(path));
    if (!loaded) {
        log.Warning("{}: could not be loaded", FullPath(path));
        return nullptr;
    }
    state.loaded[key] = loaded;
    NoteSource(path);
    return loaded;
}

}  // namespace engine
