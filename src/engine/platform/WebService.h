#pragma once
// The web-request service: runs requests on libcurl's multi interface and is polled once per
// frame by the frame loop (BeginFrame), never blocking it. Completion callbacks run inside
// Poll, on the main thread. WebService::Main() joins the running engine's modules when it is
// first asked for in that engine; tests may make their own service and call Poll() themselves.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/platform/WebRequest.h"

namespace engine {

class WebService final : public EngineModule {
public:
    WebService();
    ~WebService() override;
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    /// The process-wide service, made on first use.
    static WebService& Main();

    /// Starts a request. It never completes inside Send: even a request refused at once (a bad
    /// address, a download file that cannot be made) reports its failure from the next Poll.
    /// The service keeps the request alive until it is done, so the handle may be dropped.
    /// `onDone` runs once, inside Poll, unless the request is cancelled first.
    std::shared_ptr<WebRequest> Send(WebRequestDef def, WebRequest::Callback onDone = {});

    /// Moves every running request on as far as it can go without waiting, then runs the
    /// callbacks of those that ended. A callback may send or cancel requests.
    void Poll();
    /// Cancels every running request (no callbacks).
    void CancelAll();
    size_t activeCount() const { return _active.size(); }

    /// Trusts only the certificate authorities of this PEM file instead of the system's
    /// (requests started afterwards); peer and host are still verified. Empty restores the
    /// system's. Tests trust their own authority this way.
    void SetCaFile(std::filesystem::path file);
    const std::filesystem::path& caFile() const { return _caFile; }

    void BeginFrame() override { Poll(); }
    void Shutdown() override { CancelAll(); }

    /// Percent-encodes everything but the unreserved characters, for a query value or path part.
    static std::string EscapeUrlComponent(std::string_view text);
    /// The address as a log line may show it: no user name, password, query or fragment.
    static std::string RedactedUrl(std::string_view url);

private:
    friend class WebRequest;
    void Cancel(WebRequest& request);
    void Finish(WebRequest& request, int curlCode);
    bool TryStart(WebRequest& request);
    void ApplyTrust(void* handle) const;
    static size_t OnBody(char* data, size_t size, size_t count, void* request);
    static size_t OnHeader(char* data, size_t size, size_t count, void* request);

    static const bool _processReset;  // running and refused requests dropped
    void* _multi = nullptr;           // CURLM*
    std::filesystem::path _caFile;
    std::vector<std::shared_ptr<WebRequest>> _active;
    std::vector<std::shared_ptr<WebRequest>> _refused;
};

}  // namespace engine
