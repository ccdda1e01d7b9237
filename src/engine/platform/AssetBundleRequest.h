#pragma once
// The request for one asset bundle, from a local folder or an https:// address. A versioned
// request (a manifest hash) is served from the bundle cache when a copy of that hash there
// passes the checks, sending nothing; otherwise the bundle is fetched, checked and only then
// cached. Every failure is a network error whose text names the check or the transport fault.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/AssetBundle.h"
#include "engine/platform/WebRequest.h"
#include "engine/routines/PolledOperation.h"

namespace engine {

struct AssetBundleRequestDef {
    std::string name;
    /// A local path ("/srv/bundles/Linux/stage", "file:///…") or an https:// address.
    std::string uri;
    /// The manifest's version hash (32 hex digits); empty for a plain request, never cached.
    std::string hash;
    /// The manifest's SHA-256; a bundle is mounted only when it matches. Empty: read-only.
    std::string sha256;
    /// Checked when not 0.
    std::uint32_t crc = 0;
    /// The most bytes taken for the file.
    std::uint64_t maxBytes = std::uint64_t{256} << 20;
    float timeoutSeconds = 120;
    BundleLimits limits;
};

class AssetBundleRequest final : public PolledOperation {
public:
    explicit AssetBundleRequest(AssetBundleRequestDef def);
    ~AssetBundleRequest() override;
    AssetBundleRequest(const AssetBundleRequest&) = delete;
    AssetBundleRequest& operator=(const AssetBundleRequest&) = delete;

    /// Advances the request; true while it still runs.
    bool Update() override;
    /// Ends the request at once; nothing is delivered.
    void Abort();

    bool isDone() const { return _done; }
    bool isNetworkError() const { return _networkError; }
    bool isHttpError() const { return _httpError; }
    const std::string& error() const { return _error; }
    float progress() const;
    /// The checked bundle on success.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return _bundle; }
    /// Whether the bundle came from the cache (no request sent).
    bool fromCache() const { return _fromCache; }
    const AssetBundleRequestDef& def() const { return _def; }

    /// A local folder path or file:// address (as opposed to https://).
    static bool IsLocal(std::string_view uri);
    /// The file-system path of a local address.
    static std::filesystem::path LocalPath(std::string_view uri);

private:
    void Start();
    void Deliver(Bytes bytes, bool cacheIt);
    void Fail(std::string error, bool http = false);

    AssetBundleRequestDef _def;
    std::shared_ptr<WebRequest> _web;
    std::shared_ptr<AssetBundle> _bundle;
    std::string _error;
    bool _started = false;
    bool _done = false;
    bool _networkError = false;
    bool _httpError = false;
    bool _fromCache = false;
};

/// The bundle cache: `<data folder>/bundles/<name>/<hash>`, owner-only, holding only bundles
/// that passed their checks.
class AssetBundleCache {
public:
    static std::filesystem::path Folder();
    static std::filesystem::path FileOf(std::string_view name, std::string_view hash);
    static bool IsCached(std::string_view name, std::string_view hash);
    /// Deletes every cached bundle; true when the cache is empty afterwards.
    static bool ClearCache();
    /// Deletes the cached versions of `name` other than `hash`; true when any was deleted.
    static bool ClearOtherCachedVersions(std::string_view name, std::string_view hash);
};

}  // namespace engine
