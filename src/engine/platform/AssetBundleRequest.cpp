/*
 * Runs one bundle request as a polled operation. The first Update calls Start, which finishes at
 * once for a local file, a good cached copy or a refused request, and otherwise sends a web
 * request that later Updates poll. Bytes from disk or the network go through Deliver, which has
 * AssetBundle check them before anything is cached. Each outcome sets _done, after which Update
 * does nothing more. The cache is a plain folder tree, one file per name and hash.
 */
#include "engine/platform/AssetBundleRequest.h"

#include "engine/core/Log.h"
#include "engine/platform/AssetBundleManifest.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebService.h"

namespace engine {
namespace {

const Logger log{"bundles"};
namespace fs = std::filesystem;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool AssetBundleRequest::IsLocal(std::string_view uri) {
    if (StartsWith(uri, "file://")) return true;
    return !uri.empty() && uri.find("://") == std::string_view::npos &&
           uri.find(':') == std::string_view::npos;
}

fs::path AssetBundleRequest::LocalPath(std::string_view uri) {
    if (StartsWith(uri, "file://")) uri.remove_prefix(7);
    return fs::path(std::string(uri));
}

AssetBundleRequest::AssetBundleRequest(AssetBundleRequestDef def) : _def(std::move(def)) {}

AssetBundleRequest::~AssetBundleRequest() {
    Abort();
}

// A failed or aborted request also reports 1; one not yet started reports 0.
float AssetBundleRequest::progress() const {
    if (_done) return 1;
    return _web ? _web->progress() : 0;
}

// Sets neither error flag, so a request that is done with no bundle and no error was aborted.
// Aborting after success keeps the bundle.
void AssetBundleRequest::Abort() {
    if (_web) _web->Cancel();
    _web.reset();
    _done = true;
}

// Sets exactly one of the two error flags; callers that leave `http` out report a network error.
void AssetBundleRequest::Fail(std::string error, bool http) {
    _error = std::move(error);
    _networkError = !http;
    _httpError = http;
    _done = true;
    _web.reset();
}

void AssetBundleRequest::Deliver(Bytes bytes, bool cacheIt) {
    std::string error;
    Bytes kept;
    // TryCreate consumes the bytes, so the cache needs its own copy.
    if (cacheIt) kept = bytes;
    _bundle = AssetBundle::TryCreate(_def.name, std::move(bytes), _def.sha256, _def.crc, error, _def.limits);
    if (!_bundle) return Fail(error);
    // The result of the write is ignored: a full disk costs a later download, not this bundle.
    if (cacheIt)
        Files::TryWriteReplacing(AssetBundleCache::FileOf(_def.name, _def.hash), kept, FileMode::OwnerOnly);
    _done = true;
}

void AssetBundleRequest::Start() {
    _started = true;
    const bool versioned = !_def.hash.empty();
    // The name and hash become a path in the cache.
    if (versioned &&
        (!AssetBundleManifest::IsPlainName(_def.name) || !AssetBundleManifest::IsHex(_def.hash, 32)))
        return Fail("bundle '" + _def.name + "' has no plain name and version hash");
    if (IsLocal(_def.uri)) {
        Bytes bytes;
        std::string error;
        fs::path path = LocalPath(_def.uri);
        std::error_code code;
        auto size = fs::file_size(path, code);
        if (code)
            return Fail(path.string() + ": " + (fs::exists(path) ? code.message() : "no such bundle file"));
        // Checked before reading, so an oversized file is not pulled into memory.
        if (size > _def.maxBytes)
            return Fail(path.string() + ": bundle larger than " + std::to_string(_def.maxBytes) + " bytes");
        if (!Files::TryReadBytes(path, bytes, &error)) return Fail(path.string() + ": " + error);
        // A local bundle neither reads nor fills the cache.
        return Deliver(std::move(bytes), false);
    }
    if (!StartsWith(_def.uri, "https://"))
        return Fail("refused bundle address " + WebService::RedactedUrl(_def.uri) +
                    ": only https:// or a local folder");
    if (versioned) {
        fs::path cached = AssetBundleCache::FileOf(_def.name, _def.hash);
        Bytes bytes;
        // A cached copy passes through the same checks as a fetched one. If it fails, it is
        // deleted and the code falls through to the download.
        if (Files::Exists(cached) && Files::TryReadBytes(cached, bytes)) {
            std::string error;
            _bundle = AssetBundle::TryCreate(_def.name, std::move(bytes), _def.sha256, _def.crc, error,
                                             _def.limits);
            if (_bundle) {
                _fromCache = true;
                _done = true;
                return;
            }
            log.Warning("cached bundle {} failed its check and is deleted: {}", _def.name, error);
            Files::TryDelete(cached);
        }
    }
    WebRequestDef get = WebRequestDef::Get(_def.uri, _def.timeoutSeconds);
    get.maxReplyBytes = _def.maxBytes;
    _web = WebService::Main().Send(std::move(get));
}

bool AssetBundleRequest::Update() {
    if (_done) return false;
    if (!_started) Start();
    // Start may have finished or failed without sending anything, and then there is no _web to
    // poll.
    if (_done) return false;
    if (!_web->isDone()) return true;
    // The local handle keeps the reply alive while its error or bytes are read, and leaves _web
    // empty for the finished request.
    std::shared_ptr<WebRequest> web = std::move(_web);
    if (web->IsNetworkError() || web->result() == WebResult::Cancelled) {
        Fail(web->error().empty() ? "request cancelled" : web->error());
        return false;
    }
    if (web->IsHttpError()) {
        Fail(web->error(), true);
        return false;
    }
    // Only a bundle with both a version hash and a digest is cached.
    Deliver(web->bytes(), !_def.hash.empty() && !_def.sha256.empty());
    return false;
}

fs::path AssetBundleCache::Folder() {
    return Files::DataFolder() / "bundles";
}

// Joins the parts unchecked; Start makes sure of the name and hash before using them in a path.
fs::path AssetBundleCache::FileOf(std::string_view name, std::string_view hash) {
    return Folder() / std::string(name) / std::string(hash);
}

// Tells only that the file exists; its contents are checked when a request loads it.
bool AssetBundleCache::IsCached(std::string_view name, std::string_view hash) {
    return Files::Exists(FileOf(name, hash));
}

// A cache folder that was never made counts as cleared.
bool AssetBundleCache::ClearCache() {
    std::error_code code;
    fs::remove_all(Folder(), code);
    return !code && !fs::exists(Folder());
}

// An empty `hash` matches no file, so every version of `name` is deleted.
bool AssetBundleCache::ClearOtherCachedVersions(std::string_view name, std::string_view hash) {
    std::error_code code;
    fs::path folder = Folder() / std::string(name);
    if (!fs::is_directory(folder, code)) return false;
    bool any = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, code)) {
        if (entry.path().filename() == hash) continue;
        if (fs::remove(entry.path(), code)) any = true;
    }
    return any;
}

}  // namespace engine
