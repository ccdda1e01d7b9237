/*
 * Loads and unloads asset bundles by name and records what became of each one in the shared
 * ABLState. Initialize fetches the manifest and the report, which name lookups and ordinary loads
 * depend on; the root address has to be set before it. A Try call creates operations, marks their
 * entries as loading or unloading and moves them to an in-progress list. Update polls those lists,
 * and each finished operation is written back to its entry. Because the manifest load is polled
 * the same way, Initialize only advances while a loader component is being updated.
 */
#include "startup/bundles/AssetBundleLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/AssetBundleManifest.h"
#include "engine/platform/AssetBundleRequest.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebService.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/bundles/ABLState.h"
#include "startup/bundles/ABLUtility.h"
#include "startup/bundles/ABOperations.h"
#include "startup/bundles/AssetBundleReportList.h"

namespace morvella::ABL {
namespace {

using Type = AssetBundleLoader::ABLLogType;

std::string_view NameOf(Type type) {
    switch (type) {
        case Type::None:
            return "None";
        case Type::HasNotInitialized:
            return "HasNotInitialized";
        case Type::IsNotContains:
            return "IsNotContains";
        case Type::CreatingLoadOperationError:
            return "CreatingLoadOperationError";
        case Type::CreatingUnloadOperationError:
            return "CreatingUnloadOperationError";
        case Type::AssetBundleNameIsNullOrEmpty:
            return "AssetBundleNameIsNullOrEmpty";
    }
    return "None";
}

void LogType(Type type, LogLevel level) {
    ABLUtility::Log("[ABL] " + std::string(NameOf(type)), level);
}
// Joins the type and the text with a colon, as in "[ABL] IsNotContains:ui".
void LogType(Type type, std::string_view text, LogLevel level) {
    ABLUtility::Log("[ABL] " + std::string(NameOf(type)) + ":" + std::string(text), level);
}

// Callers that have already solved a name pass false further down. Solving twice would change
// nothing, since a lower-cased name stays as it is.
std::string Solve(std::string_view name, bool useNameSolver) {
    return useNameSolver ? AssetBundleLoader::SolveAssetBundleName(name) : std::string(name);
}

// Drops nulls and repeats, so the polled lists hold no null and one operation is not queued twice
// in a batch, which would count its result twice. The comparison is by pointer: two operations for
// the same bundle both stay.
template <class T>
void AddTemporary(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& op) {
    if (op && std::find(list.begin(), list.end(), op) == list.end()) list.push_back(op);
}

// Keeps the order of the batch. Parts queued before the operation that waits on them are therefore
// updated first in the same pass.
template <class T>
void MoveTemporaries(std::vector<std::shared_ptr<T>>& temporary,
                     std::vector<std::shared_ptr<T>>& inProgress) {
    inProgress.insert(inProgress.end(), temporary.begin(), temporary.end());
    temporary.clear();
}

// Creates the entry if there is none. An operation already recorded is kept, so a mirror made for
// a second request does not displace the load it mirrors. The status has to change at once,
// because the next CreateLoadOperation for this name chooses its branch by it.
void MarkLoading(const std::shared_ptr<ABLoadOperation>& op) {
    if (!op || op->assetBundleName().empty()) return;
    AssetBundleObject& entry = ABLState::Current().assetBundleObjects[op->assetBundleName()];
    if (!entry.loadOp) entry.loadOp = op;
    entry.status = LoadingStatus::Loading;
}

// Unlike MarkLoading, this creates no entry: a bundle without one was not loaded through here, so
// there is nothing to mark.
void MarkUnloading(const std::shared_ptr<ABUnloadOperation>& op) {
    if (!op || op->assetBundleName().empty()) return;
    auto& objects = ABLState::Current().assetBundleObjects;
    auto it = objects.find(op->assetBundleName());
    if (it == objects.end()) return;
    if (!it->second.unloadOp) it->second.unloadOp = op;
    it->second.status = LoadingStatus::Unloading;
}

// Writes a finished load to its entry. If ReleaseAllLoadedAssetBundles has cleared the entries in
// the meantime, the result is logged as IsNotContains and dropped.
void ProcessLoad(const ABLoadOperation& op) {
    auto& objects = ABLState::Current().assetBundleObjects;
    auto it = objects.find(op.assetBundleName());
    if (it == objects.end()) {
        LogType(Type::IsNotContains, op.assetBundleName(), LogLevel::Error);
        return;
    }
    AssetBundleObject& entry = it->second;
    if (op.status() == LoadOperationStatus::Successed) {
        entry.status = LoadingStatus::LoadedWithSuccessed;
        entry.loaded = op.loaded();
        entry.loadOp.reset();
        // Counts finished operations, not bundles. A second request mirrored during the load
        // brings the count to 2. A load with dependencies also adds 2 to its main bundle, since
        // the main and the combined operation carry the same name; the matching unload takes 2 off
        // again.
        ++entry.referencedCount;
        ABLUtility::Log("Successed downloading bundle " + op.assetBundleName() + " from " +
                            engine::WebService::RedactedUrl(op.uri()),
                        LogLevel::Common);
    } else {
        // A failed combined load also arrives here under the main bundle's name, after the main
        // load was processed. The entry then ends as ErrorOccured and gives up its bundle, even if
        // the main download itself succeeded.
        entry.status = LoadingStatus::ErrorOccured;
        entry.loaded.reset();
        entry.error = op.error();
        ABLUtility::Log("[ABL] Failed loading bundle " + op.assetBundleName() + " (" +
                            std::string(ToString(op.status())) + "): " + op.error(),
                        LogLevel::Error);
    }
}

// Changes the status and the count only. The entry keeps its loaded pointer, and
// ReleaseAllLoadedAssetBundles is what releases the bundle.
void ProcessUnload(const ABUnloadOperation& op) {
    auto& objects = ABLState::Current().assetBundleObjects;
    auto it = objects.find(op.assetBundleName());
    if (it == objects.end()) {
        LogType(Type::IsNotContains, op.assetBundleName(), LogLevel::Error);
        return;
    }
    if (op.status() == LoadOperationStatus::Successed) {
        it->second.status = LoadingStatus::UnloadedWithSuccessed;
        --it->second.referencedCount;
        ABLUtility::Log("Successed unloading bundle " + op.assetBundleName(), LogLevel::Common);
    } else {
        it->second.status = LoadingStatus::ErrorOccured;
    }
}

// Updates each operation once and hands the finished ones to process. The local pointer keeps an
// operation alive after it is erased, and after ProcessLoad drops the entry's own reference. The
// index stays put after an erase: if the second of three finishes at index 1, the third moves to 1
// and is updated next.
template <class T, class Process>
void Poll(std::vector<std::shared_ptr<T>>& list, Process process) {
    for (size_t i = 0; i < list.size();) {
        std::shared_ptr<T> op = list[i];
        if (op->Update()) {
            ++i;
            continue;
        }
        list.erase(list.begin() + static_cast<long>(i));
        process(*op);
    }
}

// A text shorter than eight characters simply compares unequal. The match is case-sensitive, so a
// scheme in capitals is not accepted.
bool IsHttps(std::string_view uri) {
    return uri.substr(0, 8) == "https://";
}

}  // namespace

MV_REGISTER_COMPONENT(AssetBundleLoader);

std::string_view ToString(LoadingStatus status) {
    switch (status) {
        case LoadingStatus::HasNeverLoaded:
            return "HasNeverLoaded";
        case LoadingStatus::Loading:
            return "Loading";
        case LoadingStatus::LoadedWithSuccessed:
            return "LoadedWithSuccessed";
        case LoadingStatus::ErrorOccured:
            return "ErrorOccured";
        case LoadingStatus::Unloading:
            return "Unloading";
        case LoadingStatus::UnloadedWithSuccessed:
            return "UnloadedWithSuccessed";
    }
    return "HasNeverLoaded";
}

// Addresses are built by plain joining, so the root must end in a slash: "bundles" becomes
// "bundles/". An empty root stays empty, which lets Initialize recognise that none was set.
void AssetBundleLoader::SetRootURI(std::string uri) {
    if (!uri.empty() && uri.back() != '/') uri += '/';
    ABLState::Current().assetBundleURIRoot = std::move(uri);
}

const std::string& AssetBundleLoader::assetBundleURIRoot() {
    return ABLState::Current().assetBundleURIRoot;
}

// Reads the manifest, then the report, and installs both only when both are good. Failures are
// logged and end the routine without a result, so callers find out through IsInitialized
// afterwards.
engine::Routine AssetBundleLoader::Initialize() {
    if (IsInitialized()) {
        ABLUtility::Log("Already finish initialization", LogLevel::Common);
        co_return;
    }
    ABLUtility::Log("Began to Initialize Asset bundle loader", LogLevel::Common);
    // A copy, because the routine is suspended several times and SetRootURI could change the
    // shared string in between. The report is then read from the root that was checked here.
    const std::string root = ABLState::Current().assetBundleURIRoot;
    if (root.empty()) {
        ABLUtility::Log("Please set uri to assetBundleURIRoot.", LogLevel::Common);
        co_return;
    }
    // Bundles come only over https or from a folder of this machine.
    if (!IsHttps(root) && !engine::AssetBundleRequest::IsLocal(root)) {
        ABLUtility::Log("Refused asset bundle root " + engine::WebService::RedactedUrl(root) +
                            ": only https:// or a local folder",
                        LogLevel::Error);
        co_return;
    }
    {
        // Must be set before the manifest is requested: the platform name serves as both folder
        // and bundle name. With root "bundles/" and platform "Linux" the manifest bundle is at
        // "bundles/Linux/Linux".
        ABLState& state = ABLState::Current();
        state.platformName = ABLUtility::GetPlatformName();
        state.platformNameWithSlash = state.platformName + "/";
    }
    std::shared_ptr<ABLoadOperation> manifestOp;
    // This only queues the work. The wait below ends when the loader's Update has polled the
    // operation to its end.
    if (!TryLoadAssetBundleManifest(ABLState::Current().platformName, "assetbundlemanifest", manifestOp))
        co_return;
    while (!manifestOp->isDone()) co_await engine::NextFrame();
    if (manifestOp->status() != LoadOperationStatus::Successed) {
        ABLUtility::Log("Failed loading asset bundle. : " + std::string(ToString(manifestOp->status())) +
                            " : " + engine::WebService::RedactedUrl(manifestOp->uri()),
                        LogLevel::Error);
        co_return;
    }
    ABLUtility::Log("Finished loading asset bundle manifest successful.", LogLevel::Common);
    // The cast holds because TryLoadAssetBundleManifest creates this type whenever it returns
    // true. The manifest stays in a local until the report has been read too.
    std::shared_ptr<engine::AssetBundleManifest> manifest =
        static_cast<ABManifestLoadOperation&>(*manifestOp).abManifest();

    const std::string reportUri = root + ABLState::Current().platformNameWithSlash + ABLUtility::REPORT_NAME;
    std::string text;
    // An empty text means success at the test further down, so both branches must put in some
    // words when a read fails without giving a reason.
    std::string failure;
    if (engine::AssetBundleRequest::IsLocal(reportUri)) {
        // A folder needs no request, but the wait keeps the shape of one.
        co_await engine::NextFrame();
        if (!engine::Files::TryReadText(engine::AssetBundleRequest::LocalPath(reportUri), text, &failure) &&
            failure.empty())
            failure = "no such file";
    } else {
        std::shared_ptr<engine::WebRequest> get =
            engine::WebService::Main().Send(engine::WebRequestDef::Get(reportUri, 60));
        while (!get->isDone()) co_await engine::NextFrame();
        if (!get->IsSuccess()) failure = get->error().empty() ? "request cancelled" : get->error();
        text = get->text();
    }
    if (!failure.empty()) {
        ABLUtility::Log("Failed loading asset bundle report.", LogLevel::Error);
        ABLUtility::Log("A network error occured. : " + failure, LogLevel::Error);
        co_return;
    }
    ABLUtility::Log("Finished loading asset bundle report successful.", LogLevel::Common);
    ABLUtility::Log(text, LogLevel::Common);
    std::string error;
    std::shared_ptr<AssetBundleReportList> reports = AssetBundleReportList::TryParse(text, error);
    if (!reports) {
        ABLUtility::Log("Failed reading asset bundle report: " + error, LogLevel::Error);
        co_return;
    }
    // Nothing suspends from here to the end, so other code sees the manifest, the name list and
    // the report appear together. The list is read through the state, as the local manifest has
    // been moved from.
    ABLState& state = ABLState::Current();
    state.manifest = std::move(manifest);
    state.allAssetBundles = state.manifest->GetAllAssetBundles();
    state.reports = std::move(reports);
    ABLUtility::Log("Time stamp " + std::to_string(state.reports->timestamp) +
                        ", Total size: " + std::to_string(state.reports->totalSize),
                    LogLevel::Common);
}

bool AssetBundleLoader::IsInitialized() {
    const ABLState& state = ABLState::Current();
    return state.manifest && state.reports;
}

// A name without an entry reads as HasNeverLoaded, whether or not the manifest knows it.
LoadingStatus AssetBundleLoader::CheckAssetBundleStatus(std::string_view name, bool useNameSolver) {
    const AssetBundleObject* entry = Find(Solve(name, useNameSolver));
    return entry ? entry->status : LoadingStatus::HasNeverLoaded;
}

// Counts recorded entries only. Bundles that were not requested have no entry, so asking for
// HasNeverLoaded does not tell how many are left to load.
int AssetBundleLoader::GetCountWithAssetBundleStatus(LoadingStatus status) {
    int count = 0;
    for (const auto& [name, entry] : ABLState::Current().assetBundleObjects)
        if (entry.status == status) ++count;
    return count;
}

// Matches the name exactly, without solving it. The pointer leads into the shared state and must
// not be kept across ReleaseAllLoadedAssetBundles, which clears the entries.
const AssetBundleObject* AssetBundleLoader::Find(std::string_view name) {
    const auto& objects = ABLState::Current().assetBundleObjects;
    auto it = objects.find(name);
    return it == objects.end() ? nullptr : &it->second;
}

const std::shared_ptr<engine::AssetBundleManifest>& AssetBundleLoader::manifest() {
    return ABLState::Current().manifest;
}
const std::shared_ptr<AssetBundleReportList>& AssetBundleLoader::reports() {
    return ABLState::Current().reports;
}
bool AssetBundleLoader::useCaching() {
    return ABLState::Current().useCaching;
}

// Searches the whole name list at each call. With the solver on, "MainMenu" is looked up as
// "mainmenu". Before initialization the answer is false for any name.
bool AssetBundleLoader::ExistsInManifest(std::string_view name, bool useNameSolver) {
    if (!IsInitialized()) {
        LogType(Type::HasNotInitialized, LogLevel::Common);
        return false;
    }
    const auto& all = ABLState::Current().allAssetBundles;
    return std::find(all.begin(), all.end(), Solve(name, useNameSolver)) != all.end();
}

// True for a bundle whose dependency list is empty too, since the pointer is tested and not the
// length. The functions that build combined operations use it as a guard before they dereference
// the list.
bool AssetBundleLoader::HasDependencies(std::string_view name, bool useNameSolver) {
    return GetAllDependencies(name, useNameSolver) != nullptr;
}

const std::vector<std::string>* AssetBundleLoader::GetAllDependencies(std::string_view name,
                                                                      bool useNameSolver) {
    std::string solved = Solve(name, useNameSolver);
    if (!ExistsInManifest(solved)) {
        LogType(Type::IsNotContains, solved, LogLevel::Error);
        return nullptr;
    }
    ABLState& state = ABLState::Current();
    // The manifest is asked once per bundle; later calls return the list stored here.
    auto it = state.dependencies.find(solved);
    if (it == state.dependencies.end())
        it = state.dependencies.emplace(solved, state.manifest->GetAllDependencies(solved)).first;
    return &it->second;
}

// Asks the manifest directly, bypassing the stored lists, and uses the name as given: the flag is
// not consulted. Without a manifest, deps is left untouched.
bool AssetBundleLoader::TryGetDependencies(std::string_view name, std::vector<std::string>& deps, bool) {
    const auto& manifest = ABLState::Current().manifest;
    if (!manifest) return false;
    deps = manifest->GetAllDependencies(name);
    return true;
}

// The output is cleared first, so a false result leaves an empty hash and not a stale one.
bool AssetBundleLoader::TryGetAssetBundleHash(std::string_view name, std::string& hash, bool useNameSolver) {
    hash.clear();
    if (!IsInitialized()) {
        LogType(Type::HasNotInitialized, LogLevel::Common);
        return false;
    }
    std::string solved = Solve(name, useNameSolver);
    if (!ExistsInManifest(solved)) {
        LogType(Type::IsNotContains, solved, LogLevel::Error);
        return false;
    }
    hash = ABLState::Current().manifest->GetAssetBundleHash(solved);
    return true;
}

// The checksum comes from the report, while the hash comes from the manifest. On failure crc is 0,
// which CreateLoadOperation relies on when it ignores the result.
bool AssetBundleLoader::TryGetAssetBundleCRC(std::string_view name, std::uint32_t& crc, bool useNameSolver) {
    crc = 0;
    if (!IsInitialized()) {
        LogType(Type::HasNotInitialized, LogLevel::Common);
        return false;
    }
    std::string solved = Solve(name, useNameSolver);
    if (!ExistsInManifest(solved)) {
        LogType(Type::IsNotContains, solved, LogLevel::Error);
        return false;
    }
    crc = ABLState::Current().reports->GetCRC(solved);
    return true;
}

// Sees queued operations only, and no null check is needed because AddTemporary keeps nulls out.
// The name is compared as given.
bool AssetBundleLoader::IsLoading(std::string_view name) {
    const auto& list = ABLState::Current().inProgressLoadOperations;
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& op) { return op->assetBundleName() == name; });
}

bool AssetBundleLoader::IsUnloading(std::string_view name) {
    const auto& list = ABLState::Current().inProgressUnloadOperations;
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& op) { return op->assetBundleName() == name; });
}

// With root "bundles/", platform "Linux" and name "ui" this gives "bundles/Linux/ui". The platform
// name is empty until Initialize has set it.
std::string AssetBundleLoader::GetAssetBundleURI(std::string_view name) {
    const ABLState& state = ABLState::Current();
    return state.assetBundleURIRoot + state.platformName + "/" + std::string(name);
}

const std::string& AssetBundleLoader::GetPlatformName() {
    return ABLState::Current().platformName;
}

std::string AssetBundleLoader::SolveAssetBundleName(std::string_view name) {
    std::string solved(name);
    // Taking the character as unsigned matters: std::tolower is undefined for negative values,
    // which a plain char can have for bytes above 127.
    std::transform(solved.begin(), solved.end(), solved.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return solved;
}

// Chooses the operation by the bundle's recorded status, but neither queues it nor marks the
// entry; the caller must do both. A new download has already started its request when it is
// returned, so a caller that gives it up has to dispose it.
std::shared_ptr<ABLoadOperation> AssetBundleLoader::CreateLoadOperation(std::string_view name,
                                                                        bool useNameSolver,
                                                                        bool checkInitialized, bool caching) {
    if (name.empty()) return nullptr;
    if (checkInitialized && !IsInitialized()) {
        LogType(Type::HasNotInitialized, LogLevel::Common);
        return nullptr;
    }
    std::string solved = Solve(name, useNameSolver);
    const AssetBundleObject* entry = Find(solved);
    switch (entry ? entry->status : LoadingStatus::HasNeverLoaded) {
        case LoadingStatus::HasNeverLoaded: {
            ABLState& state = ABLState::Current();
            // Only plain names (and the platform folder, for the manifest) reach an address.
            if (solved != state.platformName && !engine::AssetBundleManifest::IsPlainName(solved)) {
                LogType(Type::IsNotContains, solved, LogLevel::Error);
                return nullptr;
            }
            // The manifest bundle takes this path: its hash and checksum cannot be looked up
            // before the manifest itself is read.
            if (!caching) return std::make_shared<ABDownloadOperation>(solved, GetAssetBundleURI(solved));
            std::uint32_t crc = 0;
            // With caching off the checksum stays 0 and is not checked. The hash is needed either
            // way, and without one no load is created.
            if (state.useCaching) TryGetAssetBundleCRC(solved, crc);
            std::string hash;
            if (!TryGetAssetBundleHash(solved, hash)) return nullptr;
            // The manifest is present here, because TryGetAssetBundleHash fails before
            // initialization.
            const engine::AssetBundleManifest::Entry* record = state.manifest->Find(solved);
            return std::make_shared<ABDownloadOperation>(solved, GetAssetBundleURI(solved), hash, crc,
                                                         record ? record->sha256 : std::string());
        }
        case LoadingStatus::Loading:
            return std::make_shared<DummyABLoadOperation>(entry->loadOp);
        case LoadingStatus::LoadedWithSuccessed:
            // A loaded bundle is handed out through an operation that is already done, so the
            // caller can wait on it like any other.
            return std::make_shared<ABDownloadOperation>(entry->loaded);
        // A bundle that failed, is unloading or was unloaded gets no load operation while its
        // entry keeps that status.
        default:
            return nullptr;
    }
}

// Only a bundle recorded as LoadedWithSuccessed can be unloaded. One that is still loading gives
// null.
std::shared_ptr<ABUnloadOperation> AssetBundleLoader::CreateUnloadOperation(std::string_view name,
                                                                            bool useNameSolver) {
    if (name.empty()) return nullptr;
    const AssetBundleObject* entry = Find(Solve(name, useNameSolver));
    if (!entry || entry->status != LoadingStatus::LoadedWithSuccessed) return nullptr;
    return std::make_shared<ABUnloadFromLoadedOperation>(entry->loaded);
}

std::shared_ptr<ABLoadOperation> AssetBundleLoader::CreateLoadWithDependenciesOperation(
    std::string_view name, bool useNameSolver, bool checkInitialized) {
    std::string solved = Solve(name, useNameSolver);
    std::shared_ptr<ABLoadOperation> main = CreateLoadOperation(solved, false, checkInitialized, true);
    if (!main) {
        LogType(Type::CreatingLoadOperationError, solved, LogLevel::Common);
        return nullptr;
    }
    if (!HasDependencies(solved)) {
        // The main download may already be running and nothing else holds it, so it is ended here
        // before the pointer is dropped.
        main->Dispose();
        return nullptr;
    }
    // HasDependencies has just stored the list, so this second lookup is not null.
    auto group = CreateSyncLoadOperation(*GetAllDependencies(solved), false, checkInitialized);
    return std::make_shared<ABDownloadWithDependenciesOperation>(std::move(main), std::move(group));
}

std::shared_ptr<ABUnloadOperation> AssetBundleLoader::CreateUnloadWithDependenciesOperation(
    std::string_view name, bool useNameSolver) {
    std::string solved = Solve(name, useNameSolver);
    std::shared_ptr<ABUnloadOperation> main = CreateUnloadOperation(solved, false);
    if (!main) {
        LogType(Type::CreatingUnloadOperationError, solved, LogLevel::Common);
        return nullptr;
    }
    // The main unload holds nothing but a pointer to the bundle, so it can be dropped without
    // being disposed.
    if (!HasDependencies(solved)) return nullptr;
    auto group = CreateSyncUnloadOperation(*GetAllDependencies(solved));
    return std::make_shared<ABUnloadWithDependenciesOperation>(std::move(main), std::move(group));
}

std::shared_ptr<SyncOperation<ABLoadOperation>> AssetBundleLoader::CreateSyncLoadOperation(
    const std::vector<std::string>& names, bool useNameSolver, bool checkInitialized) {
    std::vector<std::shared_ptr<ABLoadOperation>> ops;
    // A name that gets no operation leaves a null in the list. AddTemporary and MarkLoading pass
    // over it when the group is queued.
    for (const std::string& name : names)
        ops.push_back(CreateLoadOperation(name, useNameSolver, checkInitialized, true));
    return std::make_shared<SyncOperation<ABLoadOperation>>(std::move(ops));
}

std::shared_ptr<SyncOperation<ABUnloadOperation>> AssetBundleLoader::CreateSyncUnloadOperation(
    const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<ABUnloadOperation>> ops;
    for (const std::string& name : names) ops.push_back(CreateUnloadOperation(name, true));
    return std::make_shared<SyncOperation<ABUnloadOperation>>(std::move(ops));
}

// On success op is set and queued; on failure it is null and nothing has been added to the
// in-progress list. The call does not wait for the load.
bool AssetBundleLoader::TryLoadAssetBundle(std::string_view name, std::shared_ptr<ABLoadOperation>& op,
                                           bool withDependencies, bool useNameSolver) {
    ABLState& state = ABLState::Current();
    op.reset();
    std::string solved = Solve(name, useNameSolver);
    if (withDependencies) {
        op = CreateLoadWithDependenciesOperation(solved, false, true);
        if (!op) return false;
        if (auto* combined = dynamic_cast<ABDownloadWithDependenciesOperation*>(op.get())) {
            // The parts are queued themselves because the combined operation does not update its
            // main load. They go in ahead of it, so it can end in the same pass as the last of
            // them.
            AddTemporary(state.temporaryLoadOperations, combined->mainOp());
            MarkLoading(combined->mainOp());
            for (const auto& dependency : combined->dependenciesOp()->operations()) {
                AddTemporary(state.temporaryLoadOperations, dependency);
                MarkLoading(dependency);
            }
        }
    } else {
        op = CreateLoadOperation(solved, false, true, true);
        MarkLoading(op);
    }
    if (!op) {
        LogType(Type::CreatingLoadOperationError, solved, LogLevel::Warning);
        return false;
    }
    AddTemporary(state.temporaryLoadOperations, op);
    MoveTemporaries(state.temporaryLoadOperations, state.inProgressLoadOperations);
    return true;
}

// Mirrors TryLoadAssetBundle for unloads. The single operations are done when created, so an entry
// reads Unloading only until the next Update processes them.
bool AssetBundleLoader::TryUnloadAssetBundle(std::string_view name, std::shared_ptr<ABUnloadOperation>& op,
                                             bool withDependencies, bool useNameSolver) {
    ABLState& state = ABLState::Current();
    op.reset();
    std::string solved = Solve(name, useNameSolver);
    if (withDependencies) {
        op = CreateUnloadWithDependenciesOperation(solved, false);
        if (!op) return false;
        if (auto* combined = dynamic_cast<ABUnloadWithDependenciesOperation*>(op.get())) {
            AddTemporary(state.temporaryUnloadOperations, combined->mainOp());
            MarkUnloading(combined->mainOp());
            for (const auto& dependency : combined->dependenciesOp()->operations()) {
                AddTemporary(state.temporaryUnloadOperations, dependency);
                MarkUnloading(dependency);
            }
        }
    } else {
        op = CreateUnloadOperation(solved, false);
        MarkUnloading(op);
    }
    if (!op) {
        LogType(Type::CreatingUnloadOperationError, solved, LogLevel::Warning);
        return false;
    }
    AddTemporary(state.temporaryUnloadOperations, op);
    MoveTemporaries(state.temporaryUnloadOperations, state.inProgressUnloadOperations);
    return true;
}

bool AssetBundleLoader::TryLoadAssetBundleManifest(std::string_view bundleName, std::string_view manifestName,
                                                   std::shared_ptr<ABLoadOperation>& op) {
    ABLState& state = ABLState::Current();
    op.reset();
    // Neither initialization nor caching is asked for, since this load is what makes both
    // possible.
    std::shared_ptr<ABLoadOperation> download = CreateLoadOperation(bundleName, false, false, false);
    if (!download) return false;
    op = std::make_shared<ABManifestLoadOperation>(std::string(manifestName), download);
    // The download is queued first. In the pass where it finishes, the manifest operation behind
    // it sees it done and checks the contents; the pass after that reads the manifest.
    AddTemporary(state.temporaryLoadOperations, download);
    AddTemporary(state.temporaryLoadOperations, op);
    // Marking one is enough: both operations carry the same bundle name and so share one entry.
    MarkLoading(op);
    MoveTemporaries(state.temporaryLoadOperations, state.inProgressLoadOperations);
    return true;
}

// Replaces the caller's group, which is left empty if the loader is not initialized. Bundles
// already loaded take part as finished operations, and running ones as mirrors. The result is true
// even if some names got no operation.
bool AssetBundleLoader::TryLoadAllAssetBundles(SyncOperation<ABLoadOperation>& group) {
    ABLState& state = ABLState::Current();
    group = {};
    if (!IsInitialized()) {
        LogType(Type::HasNotInitialized, LogLevel::Warning);
        return false;
    }
    group = *CreateSyncLoadOperation(state.allAssetBundles, true, true);
    for (const auto& op : group.operations()) {
        AddTemporary(state.temporaryLoadOperations, op);
        MarkLoading(op);
    }
    MoveTemporaries(state.temporaryLoadOperations, state.inProgressLoadOperations);
    return true;
}

// Refused once the manifest and report are in, so the setting must be chosen before Initialize
// completes. In this class it decides whether CreateLoadOperation looks up a checksum.
void AssetBundleLoader::EnableCaching() {
    if (IsInitialized()) {
        ABLUtility::Log("Should set to enabled before initialization is called.", LogLevel::Error);
        return;
    }
    ABLState::Current().useCaching = true;
}

void AssetBundleLoader::DisableCaching() {
    ABLState::Current().useCaching = false;
}

bool AssetBundleLoader::ClearAllCaches() {
    return engine::AssetBundleCache::ClearCache();
}

// Uses the manifest's hash as the version to keep for each bundle. The result is the number of
// bundles for which the cache reported success, not the number of copies removed.
int AssetBundleLoader::ClearOtherCachedVersions() {
    if (!IsInitialized()) {
        LogType(Type::HasNotInitialized, LogLevel::Error);
        return 0;
    }
    const ABLState& state = ABLState::Current();
    int count = 0;
    for (const std::string& name : state.allAssetBundles)
        if (engine::AssetBundleCache::ClearOtherCachedVersions(name,
                                                               state.manifest->GetAssetBundleHash(name)))
            ++count;
    return count;
}

void AssetBundleLoader::ReleaseAllOperations() {
    ABLState& state = ABLState::Current();
    // Generic because load and unload lists hold different types. Disposing comes before the
    // pointer is dropped, since others may still hold the operation and its request would
    // otherwise run on.
    auto release = [](auto& list) {
        for (auto& op : list) {
            if (op) op->Dispose();
            op.reset();
        }
        list.clear();
    };
    release(state.inProgressLoadOperations);
    release(state.temporaryLoadOperations);
    release(state.inProgressUnloadOperations);
    release(state.temporaryUnloadOperations);
}

// Also discards the manifest and the report, so IsInitialized turns false and Initialize has to
// run again before further loads. The root address is kept. Running operations are not stopped
// here: call ReleaseAllOperations first, or their results will find no entry.
void AssetBundleLoader::ReleaseAllLoadedAssetBundles() {
    ABLState& state = ABLState::Current();
    for (auto& [name, entry] : state.assetBundleObjects)
        if (entry.loaded) entry.loaded->ReleaseAssetBundle();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    state.assetBundleObjects.clear();
    state.manifest.reset();
    state.reports.reset();
    state.allAssetBundles.clear();
}

// Combined operations count along with their parts. A load of one bundle with two dependencies
// adds four: the main load, the two dependencies and the operation that joins them.
int AssetBundleLoader::inProgressCount() {
    const ABLState& state = ABLState::Current();
    return static_cast<int>(state.inProgressLoadOperations.size() + state.inProgressUnloadOperations.size());
}

void AssetBundleLoader::Update() {
    ABLState& state = ABLState::Current();
    // One component does the polling for the shared lists. The first to get here while no poller
    // is recorded takes the role, and the others return, so operations are not advanced several
    // times a frame.
    if (state.bundlePoller && state.bundlePoller.get() != this) return;
    state.bundlePoller = this;
    Poll(state.inProgressLoadOperations, ProcessLoad);
    Poll(state.inProgressUnloadOperations, ProcessUnload);
}

void AssetBundleLoader::OnDestroy() {
    ABLState& state = ABLState::Current();
    // Destroying a component that is not the poller leaves the running operations alone. When the
    // poller goes, they are ended, but bundles already loaded stay loaded.
    if (state.bundlePoller && state.bundlePoller.get() != this) return;
    ReleaseAllOperations();
}

}  // namespace morvella::ABL
