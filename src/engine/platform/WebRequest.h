#pragma once
// One web request: what to send (WebRequestDef) and, once WebService has run it, what came
// back. A routine can wait on it (PolledOperation); everything it reports is read on the main
// thread, where WebService::Poll fills it in.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Bytes.h"
#include "engine/routines/PolledOperation.h"

namespace engine {

class WebService;

enum class WebMethod { Get, Post };

/// One part of a multipart/form-data body: a text field, or a file part when `fileName` is set.
struct WebFormPart {
    std::string name;
    std::string fileName;     ///< empty for a plain text field
    std::string contentType;  ///< e.g. "image/png"; empty lets the transport choose
    Bytes bytes;

    static WebFormPart Text(std::string name, std::string_view value) {
        return {std::move(name), {}, {}, Bytes(AsBytes(value).begin(), AsBytes(value).end())};
    }
    static WebFormPart File(std::string name, std::string fileName, std::string contentType, Bytes bytes) {
        return {std::move(name), std::move(fileName), std::move(contentType), std::move(bytes)};
    }
};

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

/// Everything a request sends. Addresses and redirects are https:// only, or http:// too where
/// the request allows it; TLS certificates are always checked.
struct WebRequestDef {
    static constexpr std::uint64_t kDefaultMaxReplyBytes = 4u << 20;

    WebMethod method = WebMethod::Get;
    std::string url;
    WebHeaders headers;
    /// POST body sent as is with `contentType`, unless `form` has parts.
    std::string body;
    std::string contentType;
    /// When not empty, a POST sends these as multipart/form-data, in this order.
    std::vector<WebFormPart> form;
    /// Whole-request limit in seconds; 0 for none.
    float timeoutSeconds = 0;
    /// When set, the reply body goes to this file (written beside it, renamed into place only
    /// when the request succeeds) instead of memory.
    std::filesystem::path downloadPath;
    /// Also take plain http:// (addresses and redirects): for local servers and configured addresses.
    bool allowHttp = false;
    /// The most reply body bytes taken, in memory or into `downloadPath`; a longer reply fails
    /// as soon as it passes this (at once when its announced size does).
    std::uint64_t maxReplyBytes = kDefaultMaxReplyBytes;

    static WebRequestDef Get(std::string url, float timeoutSeconds = 0);
    /// POST of a JSON text with "Content-Type: application/json" and the extra headers.
    static WebRequestDef PostJson(std::string url, std::string json, WebHeaders headers = {},
                                  float timeoutSeconds = 0);
    static WebRequestDef PostForm(std::string url, std::vector<WebFormPart> form, float timeoutSeconds = 0);
    static WebRequestDef Download(std::string url, std::filesystem::path path, float timeoutSeconds = 0);
};

enum class WebResult {
    InProgress,
    Success,       ///< a reply came (the status may still be an HTTP error; see IsHttpError)
    NetworkError,  ///< no reply: refused, unreachable, timed out, TLS failure, bad address
    Cancelled,
};

class WebRequest final : public PolledOperation {
public:
    using Callback = std::function<void(WebRequest&)>;

    explicit WebRequest(WebRequestDef def) : _def(std::move(def)) {}
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// True while the request still runs.
    bool Update() override { return !isDone(); }

    /// Stops the request at once; it reads as done with WebResult::Cancelled and its callback
    /// is not called. Does nothing once done.
    void Cancel();

    const WebRequestDef& def() const { return _def; }
    const std::string& url() const { return _def.url; }
    bool isDone() const { return _result != WebResult::InProgress; }
    WebResult result() const { return _result; }
    bool IsNetworkError() const { return _result == WebResult::NetworkError; }
    /// A reply whose status is 400 or above.
    bool IsHttpError() const { return _result == WebResult::Success && _statusCode >= 400; }
    /// A reply with a status below 400.
    bool IsSuccess() const { return _result == WebResult::Success && _statusCode < 400; }
    /// The HTTP status, 0 when no reply came.
    long statusCode() const { return _statusCode; }
    /// Why the request failed: the network error, "HTTP 404" and so on; empty on success.
    const std::string& error() const { return _error; }

    /// The reply body (empty when it went to `downloadPath`).
    const Bytes& bytes() const { return _body; }
    std::string text() const { return ToText(_body); }
    /// The reply's headers in the order received (of the last reply, after redirects).
    const WebHeaders& responseHeaders() const { return _responseHeaders; }

    /// Body bytes received so far and the size announced by the reply (0 when unknown).
    std::uint64_t receivedBytes() const { return _receivedBytes; }
    std::uint64_t expectedBytes() const { return _expectedBytes; }
    /// 0..1 while downloading (0 while the size is unknown), 1 when done.
    float progress() const;

private:
    friend class WebService;
    void Release();

    WebRequestDef _def;
    Callback _onDone;
    WebService* _service = nullptr;
    void* _handle = nullptr;  // CURL* while running
    void* _headerList = nullptr;
    void* _mime = nullptr;
    std::FILE* _downloadFile = nullptr;
    std::filesystem::path _downloadTemporary;
    char _errorBuffer[256] = {};
    WebResult _result = WebResult::InProgress;
    long _statusCode = 0;
    std::string _error;
    Bytes _body;
    WebHeaders _responseHeaders;
    std::uint64_t _receivedBytes = 0;
    std::uint64_t _expectedBytes = 0;
    bool _tooLarge = false;
};

}  // namespace engine
