#pragma once
// The bundle operations the loader creates, registers and polls: one bundle's download, a
// bundle with its dependencies, the manifest read out of its bundle, a mirror of a load
// already running, and the unloads (which only record state: the bundle stays mounted).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/AssetBundleManifest.h"
#include "engine/platform/AssetBundleRequest.h"
#include "startup/bundles/ABLoadOperation.h"
#include "startup/bundles/SyncOperation.h"

namespace morvella::ABL {

class ABDownloadOperation final : public ABLoadOperation {
public:
    /// A plain download; with an empty address, done at once with InvalidArgumentsErrorOccurred.
    ABDownloadOperation(std::string name, std::string uri);
    /// Versioned by the manifest's hash, checked against its SHA-256 and `crc` (0: none), so
    /// a cached copy of that hash is used without a request.
    ABDownloadOperation(std::string name, std::string uri, std::string hash, std::uint32_t crc,
                        std::string sha256);
    /// Already done with Successed, handing out a bundle that is loaded.
    explicit ABDownloadOperation(std::shared_ptr<LoadedAssetBundle> loaded);

    bool Update() override;
    /// Ends the request: done, the status left as it was.
    void Dispose() override;
    /// The request, while it runs.
    const engine::AssetBundleRequest* request() const { return _www.get(); }

private:
    void Send(engine::AssetBundleRequestDef def);
    bool Finish();
    std::unique_ptr<engine::AssetBundleRequest> _www;
};

class ABDownloadWithDependenciesOperation final : public ABLoadOperation {
public:
    ABDownloadWithDependenciesOperation(
        std::shared_ptr<ABLoadOperation> mainLoadOperation,
        std::shared_ptr<SyncOperation<ABLoadOperation>> dependenciesLoadOperation);
    bool Update() override;
    const std::shared_ptr<SyncOperation<ABLoadOperation>>& dependenciesOp() const { return _dependenciesOp; }
    const std::shared_ptr<ABLoadOperation>& mainOp() const { return _mainOp; }

private:
    std::shared_ptr<ABLoadOperation> _mainOp;
    std::shared_ptr<SyncOperation<ABLoadOperation>> _dependenciesOp;
};

class ABManifestLoadOperation final : public ABLoadOperation {
public:
    ABManifestLoadOperation(std::string manifestName, std::shared_ptr<ABLoadOperation> abLoadOperation);
    bool Update() override;
    void Dispose() override;
    /// The manifest read, on success.
    const std::shared_ptr<engine::AssetBundleManifest>& abManifest() const { return _abManifest; }

private:
    bool Finish();
    std::string _manifestName;
    std::shared_ptr<ABLoadOperation> _abLoadOperation;
    std::shared_ptr<engine::AssetBundleManifest> _abManifest;
    bool _abRequest = false;  // the asset read has been asked for
};

/// Given to a second request for a bundle whose load is already running.
class DummyABLoadOperation final : public ABLoadOperation {
public:
    explicit DummyABLoadOperation(std::shared_ptr<ABLoadOperation> abLoadOperation);
    bool Update() override;

private:
    std::shared_ptr<ABLoadOperation> _abLoadOperation;
};

class ABUnloadFromLoadedOperation final : public ABUnloadOperation {
public:
    explicit ABUnloadFromLoadedOperation(std::shared_ptr<LoadedAssetBundle> loaded);
    bool Update() override { return false; }
    const std::shared_ptr<LoadedAssetBundle>& loaded() const { return _loaded; }

private:
    std::shared_ptr<LoadedAssetBundle> _loaded;
};

class ABUnloadWithDependenciesOperation final : public ABUnloadOperation {
public:
    ABUnloadWithDependenciesOperation(std::shared_ptr<ABUnloadOperation> main,
                                      std::shared_ptr<SyncOperation<ABUnloadOperation>> dependencies);
    bool Update() override;
    const std::shared_ptr<ABUnloadOperation>& mainOp() const { return _mainOp; }
    const std::shared_ptr<SyncOperation<ABUnloadOperation>>& dependenciesOp() const {
        return _dependenciesOp;
    }

private:
    std::shared_ptr<ABUnloadOperation> _mainOp;
    std::shared_ptr<SyncOperation<ABUnloadOperation>> _dependenciesOp;
};

}  // namespace morvella::ABL
