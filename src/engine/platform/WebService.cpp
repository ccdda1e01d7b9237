/*
 * Runs web requests on one curl multi handle without blocking the frame. Send configures a request
 * and puts it in _active, or in _refused when it cannot start; Poll drives the transfers, lets
 * Finish settle the ended ones and then runs the callbacks, including those of refused requests.
 * The lists hold shared ownership, so the raw request pointers given to curl stay valid while a
 * transfer runs. A request's easy handle has to leave the multi handle before Release frees it, an
 * order that Finish and Cancel both keep.
 */
#include "engine/platform/WebService.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <mutex>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#ifndef MORVELLA_VERSION
// Must be a string literal: it is joined to the user agent text at compile time.
#define MORVELLA_VERSION "0"
#endif

namespace engine {
namespace {

const Logger log{"platform"};

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

// The unsigned char casts matter because std::isspace is undefined for negative values, which
// bytes above 0x7F can be in a plain char.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

WebService::WebService() {
    static std::once_flag once;
    // curl's global set-up is per process, while several services may be built, so only the first
    // constructor runs it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    if (!_multi) log.Error("cannot start the web-request service (curl_multi_init failed)");
}

WebService::~WebService() {
    // Running transfers must leave the multi handle before it is cleaned up below.
    CancelAll();
    // Callers may still hold these requests, so their pointer to this service is cleared before it
    // dangles.
    for (auto& request : _refused) request->_service = nullptr;
    _refused.clear();
    if (_multi) curl_multi_cleanup(Multi(_multi));
}

namespace {
// Lets the process reset tell whether the main service exists without creating it by calling
// Main().
WebService* g_main = nullptr;  // once Main() has made it
}  // namespace

// Drops running and refused requests without calling their callbacks, and forgets the CA file.
// Being the initializer of a static member gives the lambda access to the private lists.
const bool WebService::_processReset = ProcessState::Register("web service", [] {
    if (!g_main) return;
    g_main->CancelAll();
    for (auto& request : g_main->_refused) request->_service = nullptr;
    g_main->_refused.clear();
    g_main->_caFile.clear();
});

WebService& WebService::Main() {
    static WebService service;
    g_main = &service;
    // The running engine polls it once per frame (adding twice is a no-op).
    if (Engine::Exists()) Engine::Current().AddModule(&service);
    return service;
}

// The callback does not run inside Send. A refused request is already done with NetworkError when
// it is returned, but its callback waits for the next Poll, so callers see one order of events
// either way.
std::shared_ptr<WebRequest> WebService::Send(WebRequestDef def, WebRequest::Callback onDone) {
    auto request = std::make_shared<WebRequest>(std::move(def));
    request->_onDone = std::move(onDone);
    request->_service = this;
    if (TryStart(*request)) {
        _active.push_back(request);
    } else {
        // Frees whatever TryStart had set up before it gave up. Release also clears _service,
        // hence the next line.
        request->Release();
        request->_service = this;  // still reported by the next Poll
        _refused.push_back(request);
    }
    return request;
}

// Sets up the easy handle and adds it to the multi handle. Each resource is stored in the request
// as soon as it is complete, so a refusal at a later step can simply return false and leave the
// freeing to Send.
bool WebService::TryStart(WebRequest& request) {
    const WebRequestDef& def = request._def;
    auto refuse = [&](std::string why) {
        request._result = WebResult::NetworkError;
        request._error = std::move(why);
        log.Debug("request to {} refused: {}", RedactedUrl(def.url), request._error);
        return false;
    };
    if (!_multi) return refuse("the web-request service is not running");
    if (def.url.empty()) return refuse("empty address");

    CURL* handle = curl_easy_init();
    if (!handle) return refuse("cannot make a request handle");
    request._handle = handle;

    curl_easy_setopt(handle, CURLOPT_URL, def.url.c_str());
    // Poll reads this pointer back to find which request a finished handle belongs to.
    curl_easy_setopt(handle, CURLOPT_PRIVATE, &request);
    // curl writes its detailed message here; the buffer belongs to the request and so lasts as
    // long as the handle.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, request._errorBuffer);
    // Keeps curl from using signals for time-outs, which would affect the whole process.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Never file:// or any other scheme, also after a redirect.
    const char* schemes = def.allowHttp ? "http,https" : "https";
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, schemes);
    // An address without a scheme, such as "host/path", is taken as https.
    curl_easy_setopt(handle, CURLOPT_DEFAULT_PROTOCOL, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, schemes);
    // A reply that announces more than the limit fails before its body; OnBody stops the rest.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(
                         std::min<std::uint64_t>(def.maxReplyBytes, std::numeric_limits<curl_off_t>::max())));
    // Certificates are always checked; there is deliberately no way to turn this off.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    ApplyTrust(handle);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Morvella/" MORVELLA_VERSION);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WebService::OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &WebService::OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &request);
    // curl reads 0 as no limit, so a tiny positive time-out is raised to 1 ms: 0.0004 s would
    // truncate to 0, while 1.5 s gives 1500.
    if (def.timeoutSeconds > 0) {
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                         std::max(1L, static_cast<long>(def.timeoutSeconds * 1000.0f)));
    }

    curl_slist* headers = nullptr;
    auto addHeader = [&](const std::string& line) {
        // On failure the append returns null and leaves the old list valid, so `headers` is
        // replaced only on success and the list can still be freed.
        curl_slist* grown = curl_slist_append(headers, line.c_str());
        if (grown) headers = grown;
    };
    for (const auto& [name, value] : def.headers) addHeader(name + ": " + value);
    // No "Expect: 100-continue" round trip before larger bodies.
    addHeader("Expect:");

    // Only a POST looks at `form` and `body`; a GET ignores both. Form parts win over the body.
    if (def.method == WebMethod::Post) {
        if (!def.form.empty()) {
            curl_mime* mime = curl_mime_init(handle);
            request._mime = mime;
            for (const WebFormPart& part : def.form) {
                curl_mimepart* field = curl_mime_addpart(mime);
                curl_mime_name(field, part.name.c_str());
                // The bytes are copied with an explicit size, so binary parts may contain zero
                // bytes.
                curl_mime_data(field, reinterpret_cast<const char*>(part.bytes.data()), part.bytes.size());
                if (!part.fileName.empty()) curl_mime_filename(field, part.fileName.c_str());
                if (!part.contentType.empty()) curl_mime_type(field, part.contentType.c_str());
            }
            curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime);
        } else {
            // Added by hand because curl would otherwise label the body as an urlencoded form.
            if (!def.contentType.empty()) addHeader("Content-Type: " + def.contentType);
            // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it
            // curl would stop at the first zero byte.
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(def.body.size()));
            curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, def.body.c_str());
        }
    }
    // Handed over only now, when the last header is in; from here Release frees the list.
    request._headerList = headers;
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);

    if (!def.downloadPath.empty()) {
        std::error_code code;
        std::filesystem::path folder = def.downloadPath.parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, code);
        // Same folder as the target, so the final rename stays on one file system: "a.zip" is
        // first written as "a.zip.part".
        request._downloadTemporary = def.downloadPath;
        request._downloadTemporary += ".part";
        request._downloadFile = std::fopen(request._downloadTemporary.c_str(), "wb");
        if (!request._downloadFile) {
            // Cleared so that Release does not delete a file this request did not open.
            request._downloadTemporary.clear();
            return refuse("cannot write " + def.downloadPath.string());
        }
    }

    if (curl_multi_add_handle(Multi(_multi), handle) != CURLM_OK) return refuse("cannot start the request");
    return true;
}

// Called by curl for each piece of the body. Returning fewer bytes than were offered ends the
// transfer.
size_t WebService::OnBody(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    size_t bytes = size * count;
    // Subtracting avoids overflow, and cannot wrap because _receivedBytes never passes the limit.
    // With a limit of 100 and 90 received, a piece of 20 fails since 20 > 10.
    if (bytes > request._def.maxReplyBytes - request._receivedBytes) {
        request._tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    if (request._downloadFile) {
        if (std::fwrite(data, 1, bytes, request._downloadFile) != bytes)
            return 0;  // curl reports a write error
    } else {
        request._body.insert(request._body.end(), data, data + bytes);
    }
    request._receivedBytes += bytes;
    return bytes;
}

// Called by curl once per header line, with the line ending still on it and no terminating zero.
size_t WebService::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new reply begins (after a redirect or an interim reply): keep only the last one's headers.
        request._responseHeaders.clear();
        return bytes;
    }
    // Splits at the first colon, so a value containing colons stays whole. The blank line that
    // ends the headers has none and is skipped.
    size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        request._responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                              std::string(Trim(line.substr(colon + 1))));
    }
    return bytes;
}

// Callbacks run last, from a local list, so they may call Send or Cancel without disturbing a loop
// over the service's lists. A request refused during a callback is reported by the next Poll.
void WebService::Poll() {
    std::vector<std::shared_ptr<WebRequest>> finished;
    finished.swap(_refused);

    if (_multi && !_active.empty()) {
        int running = 0;
        curl_multi_perform(Multi(_multi), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            WebRequest* done = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
            auto at = std::find_if(_active.begin(), _active.end(), [&](auto& r) { return r.get() == done; });
            if (at == _active.end()) continue;
            std::shared_ptr<WebRequest> request = *at;
            _active.erase(at);
            // The result code is passed by value: Finish removes the handle from the multi handle,
            // after which curl's message is no longer valid.
            Finish(*request, message->data.result);
            finished.push_back(std::move(request));
        }
        // Keeps progress() current; curl gives -1 while the size is unknown, which becomes 0.
        for (auto& request : _active) {
            curl_off_t length = -1;
            curl_easy_getinfo(static_cast<CURL*>(request->_handle), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                              &length);
            request->_expectedBytes = length > 0 ? static_cast<std::uint64_t>(length) : 0;
        }
    }

    for (auto& request : finished) {
        request->_service = nullptr;
        // Moved out of the request so that whatever the callback captured is released afterwards,
        // even if that includes the request itself.
        WebRequest::Callback callback = std::move(request->_onDone);
        request->_onDone = nullptr;
        if (callback) callback(*request);
    }
}

// Turns curl's result into the request's own, settles the download file and frees the handle. The
// figures must be read first, as they live in the handle.
void WebService::Finish(WebRequest& request, int curlCode) {
    auto* handle = static_cast<CURL*>(request._handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &request._statusCode);
    curl_off_t length = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // With no announced size, the received count stands in for it.
    request._expectedBytes = length > 0 ? static_cast<std::uint64_t>(length) : request._receivedBytes;
    curl_multi_remove_handle(Multi(_multi), handle);

    if (curlCode == CURLE_OK) {
        request._result = WebResult::Success;
        if (request._statusCode >= 400) request._error = "HTTP " + std::to_string(request._statusCode);
    } else {
        request._result = WebResult::NetworkError;
        // A status may have arrived before the transfer broke off, but a network error reports
        // none.
        request._statusCode = 0;
        // OnBody's refusal reaches curl as a mere write error, so the flag tells it apart; the
        // curl code covers a reply whose announced size was too large.
        if (request._tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
            request._error = "the reply is larger than the limit of " +
                             std::to_string(request._def.maxReplyBytes) + " bytes";
        } else {
            // The buffer usually says more than the general text for the code, but it can be
            // empty.
            request._error = request._errorBuffer[0]
                                 ? std::string(request._errorBuffer)
                                 : std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
            if (curlCode == CURLE_UNSUPPORTED_PROTOCOL) {
                request._error = std::string("refused: the address or a redirect is not ") +
                                 (request._def.allowHttp ? "http:// or https://" : "https://") + " (" +
                                 request._error + ")";
            }
        }
    }

    if (request._downloadFile) {
        // Buffered data is written out on closing, so a full disk may show only here.
        bool closed = std::fclose(request._downloadFile) == 0;
        request._downloadFile = nullptr;
        // An HTTP error such as 404 is not moved into place; Release deletes its partial file.
        if (request.IsSuccess()) {
            std::error_code code;
            if (closed) std::filesystem::rename(request._downloadTemporary, request._def.downloadPath, code);
            if (!closed || code) {
                request._result = WebResult::NetworkError;
                request._error = "cannot write " + request._def.downloadPath.string();
            } else {
                request._downloadTemporary.clear();
            }
        }
    }
    if (request._result == WebResult::NetworkError) {
        log.Debug("request to {} failed: {}", RedactedUrl(request._def.url), request._error);
    }
    WebService* service = request._service;
    // Release clears _service, which is put back because Poll drops it itself just before the
    // callback.
    request.Release();
    request._service = service;
}

void WebService::Cancel(WebRequest& request) {
    auto at = std::find_if(_active.begin(), _active.end(), [&](auto& r) { return r.get() == &request; });
    // Keep the request alive until this call is over, whoever else holds it.
    std::shared_ptr<WebRequest> keep;
    if (at != _active.end()) {
        keep = *at;
        if (request._handle) curl_multi_remove_handle(Multi(_multi), static_cast<CURL*>(request._handle));
        _active.erase(at);
    }
    request.Release();
    // Clearing the callback is what keeps it from being called, and frees its captures.
    request._onDone = nullptr;
    request._result = WebResult::Cancelled;
    request._statusCode = 0;
    request._error = "cancelled";
}

// Ends because each Cancel removes its request from _active. That needs every entry to be in
// progress with _service set, since WebRequest::Cancel returns at once for a finished one. Refused
// requests are not touched.
void WebService::CancelAll() {
    while (!_active.empty()) _active.back()->Cancel();
}

std::string WebService::EscapeUrlComponent(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned so that the shift below gives an index from 0 to 15. Each byte is escaped
        // alone: a space becomes %20, and é in UTF-8 becomes %C3%A9.
        auto b = static_cast<unsigned char>(c);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kDigits[b >> 4]);
            out.push_back(kDigits[b & 0x0F]);
        }
    }
    return out;
}

std::string WebService::RedactedUrl(std::string_view url) {
    // A character not found gives npos, the largest value, so the minimum picks whichever comes
    // first and the whole text stays when there is neither.
    url = url.substr(0, std::min(url.find('?'), url.find('#')));
    size_t authority = url.find("://");
    if (authority != std::string_view::npos) {
        size_t start = authority + 3;
        size_t end = std::min(url.find('/', start), url.size());
        // Searched only up to the first slash, so an @ in the path is kept; the last one counts,
        // as the user part may contain others.
        size_t at = url.substr(start, end - start).rfind('@');
        if (at != std::string_view::npos) {
            return std::string(url.substr(0, start)) + std::string(url.substr(start + at + 1));
        }
    }
    return std::string(url);
}

}  // namespace engine
