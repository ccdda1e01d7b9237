#include "core/helpers/MVNetworkUtility.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace morvella {
namespace {

const engine::Logger log{"online"};

}  // namespace

engine::Routine MVNetworkUtility::CheckInternetConnection(const std::function<void(bool)>& actionIn,
                                                          float timeoutSeconds) {
    // Copies: what the caller passed need not outlive the first wait.
    const std::function<void(bool)> action = actionIn;
    const std::string url = _urlToCheckInternetReachability;
    // The probe address is configurable, and may be a local server's plain http:// one.
    engine::WebRequestDef probe = engine::WebRequestDef::Get(url, timeoutSeconds);
    probe.allowHttp = true;
    std::shared_ptr<engine::WebRequest> request = engine::WebService::Main().Send(std::move(probe));
    co_await engine::WaitForOperation(*request);
    if (!action) co_return;
    // A cancelled request (the engine shutting down) has no answer either.
    if (request->result() != engine::WebResult::Success) {
        log.Warning("network check of {} failed: {}", engine::WebService::RedactedUrl(url), request->error());
        action(false);
    } else {
        action(true);
    }
}

}  // namespace morvella
