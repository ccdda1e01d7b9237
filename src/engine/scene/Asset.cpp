#include "engine/scene/Asset.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

const Logger log{"assets"};

struct AssetState {
    std::string root = "assets";
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> settings;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> loaded;
    std::map<std::type_index, Assets::Loader> loaders;
};

AssetState& State() {
    static AssetState state;
    return state;
}

std::string JsonPathOf(std::string_view path) {
    std::string full = Assets::FullPath(path);
    if (std::filesystem::exists(full) && !std::filesystem::is_directory(full)) return full;
    return full + ".json";
}

}  // namespace

void Assets::SetRoot(std::string folder) {
    State().root = std::move(folder);
    ClearCache();
}

const std::string& Assets::root() {
    return State().root;
}

std::string Assets::FullPath(std::string_view path) {
    return (std::filesystem::path(State().root) / path).string();
}

bool Assets::Exists(std::string_view path) {
    std::string full = FullPath(path);
    return std::filesystem::exists(full) || std::filesystem::exists(full + ".json");
}

void Assets::Put(std::string_view path, std::shared_ptr<Asset> asset) {
    asset->_assetPath = std::string(path);
    State().settings[std::string(path)] = std::move(asset);
}

void Assets::ClearCache() {
    State().settings.clear();
    State().loaded.clear();
}

void Assets::AddLoader(const std::type_info& type, Loader loader) {
    State().loaders[type] = std::move(loader);
}

std::shared_ptr<Asset> Assets::FromJson(const nlohmann::json& json, ReadContext& context,
                                        const std::function<bool(const Asset&)>& accepts,
                                        const std::function<std::shared_ptr<Asset>()>& make) {
    std::shared_ptr<Asset> asset;
    if (json.contains("type") && json["type"].is_string()) {
        std::string type = json["type"].get<std::string>();
        asset = TypeRegistry::CreateAsset(type);
        if (!asset) {
            context.Error("unknown asset type '" + type + "'");
            return nullptr;
        }
    } else if (make) {
        asset = make();
    } else {
        context.Error("the asset needs a \"type\"");
        return nullptr;
    }
    if (!accepts(*asset)) {
        context.Error("the asset is not of the expected type");
        return nullptr;
    }
    if (json.contains("name") && json["name"].is_string()) asset->set_name(json["name"].get<std::string>());
    // Readers that keep to their field list know these two keys.
    context.SetReaderKeys({"type", "name"});
    asset->Read(json, context);
    context.TakeReaderKeys();
    asset->OnLoaded();
    return asset;
}

std::shared_ptr<Asset> Assets::GetSettings(std::string_view path,
                                           const std::function<bool(const Asset&)>& accepts,
                                           const std::function<std::shared_ptr<Asset>()>& make) {
    AssetState& state = State();
    if (auto it = state.settings.find(path); it != state.settings.end())
        return accepts(*it->second) ? it->second : nullptr;

    std::string file = JsonPathOf(path);
    std::ifstream in(file);
    if (!in) {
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
    if (asset->name().empty()) asset->set_name(std::filesystem::path(std::string(path)).stem().string());
    state.settings[std::string(path)] = asset;
    return accepts(*asset) ? asset : nullptr;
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
    std::shared_ptr<void> loaded = loader->second(FullPath(path));
    if (!loaded) {
        log.Warning("{}: could not be loaded", FullPath(path));
        return nullptr;
    }
    state.loaded[key] = loaded;
    return loaded;
}

}  // namespace engine
