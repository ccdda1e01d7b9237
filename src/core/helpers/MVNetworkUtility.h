#pragma once
// The network check: one web GET of a well-known page. Any reply, an HTTP error status
// included, counts as connected; no reply (refused, no name, timed out) counts as not.
// The request has a time-out so a silent network can never hold start-up.

#include <functional>
#include <string>

#include "engine/routines/Routine.h"

namespace morvella {

class MVNetworkUtility {
public:
    static constexpr float kDefaultTimeoutSeconds = 10.0f;

    /// A routine for a component to start; calls `action` (when given) once with the answer.
    /// A failure is logged with the request's error text.
    static engine::Routine CheckInternetConnection(const std::function<void(bool)>& action,
                                                   float timeoutSeconds = kDefaultTimeoutSeconds);

    /// The page asked for; tests aim it at a local server.
    static const std::string& urlToCheckInternetReachability() { return _urlToCheckInternetReachability; }
    static void set_urlToCheckInternetReachability(std::string url) {
        _urlToCheckInternetReachability = std::move(url);
    }

private:
    static inline std::string _urlToCheckInternetReachability = "https://www.example.com/";
};

}  // namespace morvella
