/*
 * Runs bundle loads and unloads as polled state machines: Update returns true while work remains
 * and false once the operation has ended, with the outcome left in the status, error and loaded
 * bundle. A download owns its web request and drives it from Update. The operations built on
 * another load only read that load's state and do not call its Update, so the inner load has to be
 * polled separately. Ending an operation sets the done flag, after which further Update calls
 * return false without doing anything.
 */
#include "startup/bundles/ABOperations.h"

#include "startup/bundles/ABLUtility.h"

namespace morvella::ABL {

ABDownloadOperation::ABDownloadOperation(std::string name, std::string uri)
    : ABLoadOperation(std::move(name), std::move(uri)) {
    // No request is made here, so _www stays null. The done flag makes the first Update return
    // false before it looks at the request.
    if (_uri.empty()) {
        _isDone = true;
        _status = LoadOperationStatus::InvalidArgumentsErrorOccurred;
        return;
    }
    engine::AssetBundleRequestDef def;
    def.name = _assetBundleName;
    def.uri = _uri;
    Send(std::move(def));
}

ABDownloadOperation::ABDownloadOperation(std::string name, std::string uri, std::string hash,
                                         std::uint32_t crc, std::string sha256)
    : ABLoadOperation(std::move(name), std::move(uri)) {
    if (_uri.empty()) {
        _isDone = true;
        _status = LoadOperationStatus::InvalidArgumentsErrorOccurred;
        return;
    }
    engine::AssetBundleRequestDef def;
    def.name = _assetBundleName;
    def.uri = _uri;
    def.hash = std::move(hash);
    def.sha256 = std::move(sha256);
    def.crc = crc;
    Send(std::move(def));
}

// The name and address are copied for the base class before the body moves the pointer into
// _loaded.
ABDownloadOperation::ABDownloadOperation(std::shared_ptr<LoadedAssetBundle> loaded)
    : ABLoadOperation(loaded ? loaded->assetBundleName : std::string(),
                      loaded ? loaded->uri : std::string()) {
    _loaded = std::move(loaded);
    _isDone = true;
    _status = LoadOperationStatus::Successed;
    _progress = 1;
}

// A request that completes or fails inside this first step is not examined here. The operation
// still reads as not done until its own Update collects the result.
void ABDownloadOperation::Send(engine::AssetBundleRequestDef def) {
    _www = std::make_unique<engine::AssetBundleRequest>(std::move(def));
    _www->Update();  // starts it: a cached or local bundle is read here, a download is sent
}

bool ABDownloadOperation::Update() {
    if (_isDone) return false;
    if (!_www) return Finish();
    _www->Update();
    _progress = _www->progress();
    // Errors are tested before isDone, so a request that ended in failure does not go on to
    // produce a LoadedAssetBundle.
    if (_www->isNetworkError() || _www->isHttpError()) {
        _error = _www->error();
        _status = LoadOperationStatus::NetworkingErrorOccurred;
        return Finish();
    }
    if (!_www->isDone()) return true;
    // The bundle has to be taken from the request before Finish, which destroys the request.
    _loaded = std::make_shared<LoadedAssetBundle>(_assetBundleName, _www->assetBundle(), _uri);
    _status = LoadOperationStatus::Successed;
    return Finish();
}

// Returns false so that Update can end with "return Finish()" and tell its poller to drop the
// operation. A second call finds no request and only sets the flag again.
bool ABDownloadOperation::Finish() {
    _isDone = true;
    if (_www) _www->Abort();
    _www.reset();
    return false;
}

void ABDownloadOperation::Dispose() {
    Finish();
}

ABDownloadWithDependenciesOperation::ABDownloadWithDependenciesOperation(
    std::shared_ptr<ABLoadOperation> mainLoadOperation,
    std::shared_ptr<SyncOperation<ABLoadOperation>> dependenciesLoadOperation)
    : ABLoadOperation(mainLoadOperation ? mainLoadOperation->assetBundleName() : std::string(),
                      mainLoadOperation ? mainLoadOperation->uri() : std::string()),
      _mainOp(std::move(mainLoadOperation)),
      _dependenciesOp(std::move(dependenciesLoadOperation)) {
    // With either part missing the operation is done from the start, which keeps Update from
    // reaching a null pointer.
    if (!_dependenciesOp || !_mainOp) {
        _isDone = true;
        _status = LoadOperationStatus::InvalidArgumentsErrorOccurred;
    }
}

bool ABDownloadWithDependenciesOperation::Update() {
    if (_isDone) return false;
    // The group is asked on each pass, even while the main load is unfinished, because the result
    // is stored before the combined test.
    const bool groupDone = _dependenciesOp->IsDoneAll();
    // Both halves weigh the same however many dependencies there are: a main load at 1 and a group
    // at 0.5 give 0.75.
    _progress = (_mainOp->progress() + _dependenciesOp->progress()) / 2;
    if (!_mainOp->isDone() || !groupDone) return true;
    const bool succeeded = _mainOp->status() == LoadOperationStatus::Successed &&
                           _dependenciesOp->GetStatus() == LoadOperationStatus::Successed;
    // A failure on either side is reported as NetworkingErrorOccurred, whatever status the failed
    // part had. The error text prefers the main load's own and names the dependency case only when
    // that is empty.
    _status = succeeded ? LoadOperationStatus::Successed : LoadOperationStatus::NetworkingErrorOccurred;
    if (succeeded) {
        _loaded = _mainOp->loaded();
    } else {
        _error = !_mainOp->error().empty() ? _mainOp->error()
                                           : "a dependency of '" + _assetBundleName + "' failed";
        // Nothing stays mounted under an error.
        if (const auto& loaded = _mainOp->loaded()) loaded->ReleaseAssetBundle();
    }
    _isDone = true;
    _progress = 1;
    // After this mainOp() returns null, while dependenciesOp() can still be read.
    _mainOp->Dispose();
    _mainOp.reset();
    return false;
}

ABManifestLoadOperation::ABManifestLoadOperation(std::string manifestName,
                                                 std::shared_ptr<ABLoadOperation> abLoadOperation)
    : ABLoadOperation(abLoadOperation ? abLoadOperation->assetBundleName() : std::string(),
                      abLoadOperation ? abLoadOperation->uri() : std::string()),
      _manifestName(std::move(manifestName)),
      _abLoadOperation(std::move(abLoadOperation)) {}

// Works in two steps. The first waits for the bundle and checks that it holds the manifest asset;
// a later poll reads and parses it. A failed bundle load passes its error text on.
bool ABManifestLoadOperation::Update() {
    if (_isDone) return false;
    if (!_abLoadOperation) {
        _status = LoadOperationStatus::InvalidArgumentsErrorOccurred;
        return Finish();
    }
    if (!_abRequest) {
        if (!_abLoadOperation->isDone()) return true;
        if (_abLoadOperation->status() != LoadOperationStatus::Successed) {
            _status = LoadOperationStatus::LoadingAssetBundleErrorOccured;
            _error = _abLoadOperation->error();
            return Finish();
        }
        const auto& loaded = _abLoadOperation->loaded();
        const bool contains = loaded && loaded->assetBundle && loaded->assetBundle->Contains(_manifestName);
        ABLUtility::Log(_manifestName + " : " + (contains ? "True" : "False"), LogLevel::Common);
        if (!contains) {
            _status = LoadOperationStatus::LoadingAssetErrorOccured;
            return Finish();
        }
        _abRequest = true;  // the asset is read at the next poll
        return true;
    }
    // The first step has already checked that the bundle and its asset bundle exist, so they are
    // used without another test.
    const auto& loaded = _abLoadOperation->loaded();
    engine::Bytes bytes;
    std::string error;
    if (loaded->assetBundle->TryLoadAssetBytes(_manifestName, bytes, error))
        _abManifest = engine::AssetBundleManifest::TryParse(engine::ToText(bytes), error);
    // A failed read and a failed parse both leave the manifest null and share the error text, so
    // one branch handles both.
    if (_abManifest) {
        _status = LoadOperationStatus::Successed;
        _loaded = loaded;
    } else {
        _status = LoadOperationStatus::LoadingAssetErrorOccured;
        _error = error;
        ABLUtility::Log("[ABL] " + error, LogLevel::Error);
    }
    return Finish();
}

// The inner load is disposed as well, so disposing this operation early also ends a download that
// is still running.
bool ABManifestLoadOperation::Finish() {
    _isDone = true;
    if (_abLoadOperation) _abLoadOperation->Dispose();
    _abLoadOperation.reset();
    _abRequest = false;
    return false;
}

void ABManifestLoadOperation::Dispose() {
    Finish();
}

DummyABLoadOperation::DummyABLoadOperation(std::shared_ptr<ABLoadOperation> abLoadOperation)
    : ABLoadOperation(abLoadOperation ? abLoadOperation->assetBundleName() : std::string(),
                      abLoadOperation ? abLoadOperation->uri() : std::string()),
      _abLoadOperation(std::move(abLoadOperation)) {}

// Copies the outcome once the mirrored load is done. Holding a shared pointer keeps that load
// readable after it has left the loader's list.
bool DummyABLoadOperation::Update() {
    if (_isDone) return false;
    if (!_abLoadOperation) {
        _status = LoadOperationStatus::InvalidArgumentsErrorOccurred;
        _isDone = true;
        return false;
    }
    _progress = _abLoadOperation->progress();
    if (!_abLoadOperation->isDone()) return true;
    _loaded = _abLoadOperation->loaded();
    _status = _abLoadOperation->status();
    _error = _abLoadOperation->error();
    _isDone = true;
    return false;
}

ABUnloadFromLoadedOperation::ABUnloadFromLoadedOperation(std::shared_ptr<LoadedAssetBundle> loaded)
    : ABUnloadOperation(loaded ? loaded->assetBundleName : std::string()), _loaded(std::move(loaded)) {
    // Done from construction, so the first poll removes it and records the unload.
    _isDone = true;
    _status = LoadOperationStatus::Successed;
    _progress = 1;
}

ABUnloadWithDependenciesOperation::ABUnloadWithDependenciesOperation(
    std::shared_ptr<ABUnloadOperation> main, std::shared_ptr<SyncOperation<ABUnloadOperation>> dependencies)
    : ABUnloadOperation(main ? main->assetBundleName() : std::string()),
      _mainOp(std::move(main)),
      _dependenciesOp(std::move(dependencies)) {
    if (!_mainOp || !_dependenciesOp) {
        _isDone = true;
        _status = LoadOperationStatus::InvalidArgumentsErrorOccurred;
    }
}

// Ends when both the main unload and the group are done, and succeeds only if both did. The main
// operation is released at the end, so mainOp() is then null.
bool ABUnloadWithDependenciesOperation::Update() {
    if (_isDone) return false;
    const bool groupDone = _dependenciesOp->IsDoneAll();
    if (!_mainOp->isDone() || !groupDone) return true;
    _status = _mainOp->status() == LoadOperationStatus::Successed &&
                      _dependenciesOp->GetStatus() == LoadOperationStatus::Successed
                  ? LoadOperationStatus::Successed
                  : LoadOperationStatus::NetworkingErrorOccurred;
    _isDone = true;
    _mainOp->Dispose();
    _mainOp.reset();
    return false;
}

}  // namespace morvella::ABL
