#pragma once
// Assets: content read from the asset folder and cached by path. Settings assets are JSON
// files read through their Reflect list ("settings/World" -> assets/settings/World.json; a
// "type" key picks a registered subtype). A file without "type" takes the kind its first
// reader asks for, so files reached through generic references (tables) name their type.
// Other kinds (pictures, sounds) register a loader.
// Gets are typed; a missing or malformed file gives one log line and nullptr.
// Mounted bundles (unpacked, verified archives) are looked in before the folder, by the same
// paths; the latest mount first.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/ReflectIO.h"

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    virtual void Reflect(Reflector& r) {}
    /// Reads the asset's file; by default through Reflect.
    virtual void Read(const nlohmann::json& json, ReadContext& context) { ReadFields(json, *this, context); }
    /// Called once after the fields were read.
    virtual void OnLoaded() {}
    /// Path without extension, relative to the asset folder ("" for inline assets).
    const std::string& assetPath() const { return _assetPath; }
    /// Last part of the path, or the "name" key of an inline asset.
    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }

private:
    friend class Assets;
    std::string _assetPath;
    std::string _name;
};

class Assets {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& fullPath)>;

    static void SetRoot(std::string folder);
    static const std::string& root();
    /// The asset at `path`, loaded once and then cached.
    template <class T>
    static std::shared_ptr<T> Get(std::string_view path) {
        if constexpr (std::is_base_of_v<Asset, T>) {
            std::function<std::shared_ptr<Asset>()> make;
            // The base type itself has no fields: a generic reference needs the file's "type".
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> &&
                          !std::is_same_v<T, Asset>)
                make = [] { return std::shared_ptr<Asset>(new T()); };
            auto accepts = [](const Asset& a) {
                if constexpr (std::is_same_v<T, Asset>)
                    return true;
                else
                    return dynamic_cast<const T*>(&a) != nullptr;
            };
            return std::dynamic_pointer_cast<T>(GetSettings(path, accepts, make));
        } else {
            return std::static_pointer_cast<T>(GetLoaded(path, typeid(T)));
        }
    }
    /// Reads a settings asset from a JSON value (inline, or a file read by hand); `wanted`
    /// names the kind `accepts` takes in the error when the value is of another kind.
    static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, ReadContext& context,
                                           const std::function<bool(const Asset&)>& accepts,
                                           const std::function<std::shared_ptr<Asset>()>& make,
                                           const std::type_info& wanted = typeid(Asset));
    /// The registered name of an asset or component type, else its C++ name.
    static std::string KindName(const std::type_info& type);
    /// Why Get of `path` as `wanted` gave null when the file was read as another kind ("it is
    /// a Template asset, not the MVGameSettings asked for"); else "". Readers probe kinds
    /// (tables of several kinds), so Get itself stays quiet and the caller that needs one says it.
    static std::string WhyNot(std::string_view path, const std::type_info& wanted);
    /// Whether the file exists (`path` as given, or with ".json").
    static bool Exists(std::string_view path);
    /// Full file-system path of an asset path.
    static std::string FullPath(std::string_view path);
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& fullPath)> loader) {
        AddLoader(typeid(T),
                  [loader](const std::string& p) { return std::static_pointer_cast<void>(loader(p)); });
    }
    /// Makes the files of `entries` (asset paths with their extensions) under `folder` found
    /// before the asset folder's. A second mount of the same name replaces the first.
    static void Mount(std::string name, std::filesystem::path folder, std::vector<std::string> entries);
    /// Stops looking in a mount. What was already loaded from it stays cached unless
    /// `dropLoaded`, which forgets those cached assets too. False when nothing had that name.
    static bool Unmount(std::string_view name, bool dropLoaded = false);
    static void UnmountAll(bool dropLoaded = false);
    static bool IsMounted(std::string_view name);
    /// The mounted file of an asset file path ("scenes/Map.json"), or "" when no mount has it.
    static std::string MountedFile(std::string_view file);
    /// Puts an asset in the cache by hand (tests, generated content).
    static void Put(std::string_view path, std::shared_ptr<Asset> asset);
    static void ClearCache();

private:
    static std::shared_ptr<Asset> GetSettings(std::string_view path,
                                              const std::function<bool(const Asset&)>& accepts,
                                              const std::function<std::shared_ptr<Asset>()>& make);
    static std::shared_ptr<void> GetLoaded(std::string_view path, const std::type_info& type);
    static void AddLoader(const std::type_info& type, Loader loader);
};

/// A reference to an asset by path whose kind the reader chooses: `ref.Get<Template>()`.
/// Tables whose values may be of several kinds hold these. An empty path reads as null.
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : _path(std::move(path)) {}
    const std::string& path() const { return _path; }
    bool empty() const { return _path.empty(); }
    /// The asset as a T, or null when the path is empty or names something else.
    template <class T>
    std::shared_ptr<T> Get() const {
        return _path.empty() ? nullptr : Assets::Get<T>(_path);
    }
    bool operator==(const AssetRef&) const = default;

private:
    std::string _path;
};

template <>
struct FieldIO<AssetRef, void> {
    static void Read(const nlohmann::json& j, AssetRef& field, ReadContext&) {
        if (!j.is_null() && !j.is_string())
            throw std::runtime_error(std::string("expected an asset path, not ") + j.type_name());
        field = j.is_null() ? AssetRef() : AssetRef(j.get<std::string>());
    }
    static void Write(nlohmann::json& j, const AssetRef& field) { j = field.path(); }
};

// Asset fields: an asset path, or an inline object read onto a new asset.
template <class T>
struct FieldIO<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<T>& field, ReadContext& context) {
        if (j.is_null()) {
            field.reset();
        } else if (j.is_string()) {
            std::string path = j.get<std::string>();
            field = path.empty() ? nullptr : Assets::Get<T>(path);
            if (!path.empty() && !field) {
                const std::string why = Assets::WhyNot(path, typeid(T));
                context.Error("asset '" + path + "' could not be loaded" + (why.empty() ? "" : ": " + why));
            }
        } else if (j.is_object()) {
            std::function<std::shared_ptr<Asset>()> make;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                make = [] { return std::shared_ptr<Asset>(new T()); };
            auto accepts = [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; };
            field = std::dynamic_pointer_cast<T>(Assets::FromJson(j, context, accepts, make, typeid(T)));
        } else {
            throw std::runtime_error("expected an asset path");
        }
    }
    static void Write(nlohmann::json& j, const std::shared_ptr<T>& field) {
        if (!field)
            j = nullptr;
        else if (!field->assetPath().empty())
            j = field->assetPath();
        else
            j = WriteFieldsUnordered(*field);
    }
};

}  // namespace engine
