/*
 * Builds one JSON object per event and hands it to a single sink: a POST when a collector address
 * is set, a line appended to a file otherwise. Address and path are read at each call, so a
 * changed setting applies from the next event. The file is written before SendEvent returns, while
 * the outcome of a POST comes later in a callback. Either way a failure ends as a log warning.
 */
#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <exception>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebService.h"

namespace engine {
namespace {

const Logger log{"platform"};

std::string UtcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    // A time such as "2024-01-02T03:04:05Z" takes 20 characters and a terminator, well within the
    // 32.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The result is whether `error` is still empty, so the caller must pass it in empty. A failure to
// create the folder is not reported by itself: the open that follows fails and supplies the
// reason.
bool TryAppendLine(const std::filesystem::path& path, const std::string& line, std::string& error) {
    std::error_code code;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), code);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    // One write per line, so lines of a cut-off run never interleave.
    ssize_t written = ::write(fd, line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size()))
        error = std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    return error.empty();
}

Analytics* g_main = nullptr;  // once Main() has made it

// Puts both settings back to their defaults on a process reset. It goes through g_main instead of
// Main(), so a reset does not create the sink if nothing has used it.
const bool kReset = ProcessState::Register("analytics", [] {
    if (!g_main) return;
    g_main->set_collectorAddress({});
    g_main->set_logPath({});
});

}  // namespace

Analytics& Analytics::Main() {
    static Analytics analytics(WebService::Main());
    g_main = &analytics;
    return analytics;
}

std::filesystem::path Analytics::logPath() const {
    return _logPath.empty() ? Files::DataFolder() / kLogFileName : _logPath;
}

void Analytics::SendEvent(std::string_view name, const nlohmann::ordered_json& parameters) noexcept {
    try {
        nlohmann::ordered_json event;
        event["event"] = name;
        event["time"] = UtcNow();
        // Anything but an object, such as null or [1, 2], goes out as {}.
        event["parameters"] = parameters.is_object() ? parameters : nlohmann::ordered_json::object();
        // Indent -1 keeps the text on one line and newlines inside strings are escaped, so the
        // file holds one event per line. Invalid UTF-8 is replaced, where the default handler
        // would throw and lose the event.
        std::string json = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

        if (!_collectorAddress.empty()) {
            std::string address = _collectorAddress;
            // The callback may run after the caller's string behind `name` is gone, so it keeps a
            // copy.
            std::string eventName(name);
            // The collector is configured, and may be a local server's plain http:// address.
            WebRequestDef post = WebRequestDef::PostJson(address, json, {}, kTimeoutSeconds);
            post.allowHttp = true;
            _web.Send(std::move(post), [eventName](WebRequest& request) {
                if (!request.IsSuccess()) {
                    log.Warning("analytics event \"{}\" not sent to {}: {}", eventName,
                                WebService::RedactedUrl(request.url()), request.error());
                }
            });
            // An event whose POST fails is not written to the file instead.
            return;
        }
        std::string error;
        std::filesystem::path path = logPath();
        if (!TryAppendLine(path, json + "\n", error)) {
            log.Warning("analytics event \"{}\" not written to {}: {}", std::string(name), path.string(),
                        error);
        }
    } catch (const std::exception& e) {
        log.Warning("analytics event \"{}\" dropped: {}", std::string(name), e.what());
    } catch (...) {
        log.Warning("analytics event dropped");
    }
}

}  // namespace engine
