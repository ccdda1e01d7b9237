/*
 * Turns a bundle's bytes into a checked, readable archive and, when a digest was given and an
 * engine is running, unpacks it and mounts the folder for the asset lookup. Mounted bundles are
 * listed in an engine module as plain pointers, while callers own the bundles through shared
 * handles. Each bundle therefore takes itself off that list in Unload or in its destructor. The
 * module's shutdown unloads what is still listed and deletes the unpacked files.
 */
#include "engine/platform/AssetBundle.h"

#include <stdlib.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/scene/Asset.h"

namespace engine {
namespace {

const Logger log{"bundles"};

// The bundles loaded in the running engine and the private folder they are unpacked in.
struct LoadedBundles final : EngineModule {
    // Not owning: an entry must be erased before its bundle is freed.
    std::vector<AssetBundle*> bundles;
    std::filesystem::path root;

    static LoadedBundles& Current() { return *Engine::Current().GetOrCreateModule<LoadedBundles>(); }

    // Made on first use; mkdtemp replaces the X's with a unique suffix. If it fails, root stays
    // empty, TryCreate reports that, and the next call tries again.
    const std::filesystem::path& Root() {
        if (root.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "morvella-bundles-XXXXXX").string();
            if (mkdtemp(pattern.data())) root = pattern;  // 0700
        }
        return root;
    }
    // Walks a copy because Unload erases from `bundles`. Clearing root lets the destructor call
    // this a second time without harm.
    void Shutdown() override {
        for (AssetBundle* bundle : std::vector<AssetBundle*>(bundles)) bundle->Unload(true);
        if (!root.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
            root.clear();
        }
    }
    ~LoadedBundles() override { Shutdown(); }
};

bool HasEngine() {
    return Engine::Exists();
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::TryCreate(std::string name, Bytes bytes, std::string_view sha256,
                                                    std::uint32_t crc, std::string& error,
                                                    const BundleLimits& limits) {
    // Both checksums are taken before the bytes are moved into the archive. The digest is compared
    // as text, so its letter case must match what Sha256Hex produces.
    if (!sha256.empty()) {
        std::string actual = Crypto::Sha256Hex(bytes);
        if (actual != sha256) {
            error = "SHA-256 check failed for bundle '" + name + "'";
            return nullptr;
        }
    }
    if (crc != 0 && Crypto::Crc32(bytes) != crc) {
        error = "CRC check failed for bundle '" + name + "'";
        return nullptr;
    }
    std::string archiveError;
    std::unique_ptr<BundleArchive> archive = BundleArchive::TryOpen(std::move(bytes), archiveError, limits);
    if (!archive) {
        error = "bundle '" + name + "': " + archiveError;
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->_name = std::move(name);
    bundle->_archive = std::move(archive);
    // Without a digest or an engine the bundle is still readable through its archive, but it is
    // neither mounted nor listed.
    if (sha256.empty() || !HasEngine()) return bundle;

    LoadedBundles& loaded = LoadedBundles::Current();
    if (loaded.Root().empty()) {
        error = "bundle '" + bundle->_name + "': no folder to unpack into";
        return nullptr;
    }
    // Bundle "stage" with a digest starting 0123456789abcdef gets the folder
    // "stage-0123456789abcdef", so two versions of one name do not share files.
    bundle->_folder = loaded.Root() / (bundle->_name + "-" + std::string(sha256.substr(0, 16)));
    std::error_code ignored;
    // Unload leaves the unpacked files on disk, so an earlier load of the same version may have
    // left this folder behind.
    std::filesystem::remove_all(bundle->_folder, ignored);
    if (!bundle->_archive->TryExtractAll(bundle->_folder, archiveError)) {
        std::filesystem::remove_all(bundle->_folder, ignored);
        error = "bundle '" + bundle->_name + "': " + archiveError;
        return nullptr;
    }
    // Mounting waits until every file is unpacked, so a failed extraction has no mount to undo.
    Assets::Mount(bundle->_name, bundle->_folder, bundle->_archive->entries());
    bundle->_mounted = true;
    loaded.bundles.push_back(bundle.get());
    return bundle;
}

// FindModule is used here and in the unloading code because Current() would create the module just
// to erase from it.
AssetBundle::~AssetBundle() {
    if (!_unloaded && _mounted && HasEngine()) {
        // Dropping the last handle keeps the mount (as a loaded bundle does), but the registry
        // must not point at a freed bundle.
        if (LoadedBundles* loaded = Engine::Current().FindModule<LoadedBundles>())
            std::erase(loaded->bundles, this);
    }
}

// Only the last extension is dropped: "art/ship.png" answers to "art/ship.png" and "art/ship", and
// "a.tar.gz" to "a.tar" but not "a".
bool AssetBundle::Contains(std::string_view assetName) const {
    for (const std::string& entry : _archive->entries()) {
        if (entry == assetName) return true;
        std::filesystem::path path(entry);
        if (path.has_extension() && (path.parent_path() / path.stem()).generic_string() == assetName)
            return true;
    }
    return false;
}

// The first matching entry wins. With "art/ship.json" listed before "art/ship.png", asking for
// "art/ship" reads the JSON file.
bool AssetBundle::TryLoadAssetBytes(std::string_view assetName, Bytes& out, std::string& error) const {
    for (const std::string& entry : _archive->entries()) {
        std::filesystem::path path(entry);
        if (entry == assetName || (path.parent_path() / path.stem()).generic_string() == assetName)
            return _archive->TryRead(entry, out, error);
    }
    error = "bundle '" + _name + "' has no asset '" + std::string(assetName) + "'";
    return false;
}

// Later calls do nothing, and the first call's flag decides what happens to the loaded assets. The
// archive is kept, so a held handle can still read bytes.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (_unloaded) return;
    _unloaded = true;
    if (!_mounted) return;
    Assets::Unmount(_name, unloadAllLoadedObjects);
    if (HasEngine())
        if (LoadedBundles* loaded = Engine::Current().FindModule<LoadedBundles>())
            std::erase(loaded->bundles, this);
    log.Debug("unloaded bundle {}", _name);
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    if (!HasEngine()) return;
    // A copy again, since each Unload shortens the module's list.
    if (LoadedBundles* loaded = Engine::Current().FindModule<LoadedBundles>())
        for (AssetBundle* bundle : std::vector<AssetBundle*>(loaded->bundles))
            bundle->Unload(unloadAllObjects);
}

// Names come in mounting order; bundles that are only read from are not included.
std::vector<std::string> AssetBundle::LoadedNames() {
    std::vector<std::string> names;
    if (HasEngine())
        if (LoadedBundles* loaded = Engine::Current().FindModule<LoadedBundles>())
            for (AssetBundle* bundle : loaded->bundles) names.push_back(bundle->name());
    return names;
}

}  // namespace engine
