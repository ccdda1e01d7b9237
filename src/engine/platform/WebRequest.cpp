/*
 * Builds request definitions and frees what a request holds while it runs. WebService fills in the
 * handle, lists and download file when it starts a request; Release gives them back, called by the
 * service when the request ends and again by the destructor. Release resets each field it frees,
 * so a second call finds nothing to do.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <system_error>

#include "engine/platform/WebService.h"

namespace engine {

WebRequestDef WebRequestDef::Get(std::string url, float timeoutSeconds) {
    WebRequestDef def;
    def.url = std::move(url);
    def.timeoutSeconds = timeoutSeconds;
    return def;
}

WebRequestDef WebRequestDef::PostJson(std::string url, std::string json, WebHeaders headers,
                                      float timeoutSeconds) {
    WebRequestDef def;
    def.method = WebMethod::Post;
    def.url = std::move(url);
    def.body = std::move(json);
    def.contentType = "application/json";
    def.headers = std::move(headers);
    def.timeoutSeconds = timeoutSeconds;
    return def;
}

WebRequestDef WebRequestDef::PostForm(std::string url, std::vector<WebFormPart> form, float timeoutSeconds) {
    WebRequestDef def;
    def.method = WebMethod::Post;
    def.url = std::move(url);
    def.form = std::move(form);
    def.timeoutSeconds = timeoutSeconds;
    return def;
}

WebRequestDef WebRequestDef::Download(std::string url, std::filesystem::path path, float timeoutSeconds) {
    WebRequestDef def;
    def.url = std::move(url);
    def.downloadPath = std::move(path);
    def.timeoutSeconds = timeoutSeconds;
    return def;
}

WebRequest::~WebRequest() {
    Release();
}

void WebRequest::Cancel() {
    if (isDone()) return;
    // A sent request sits in the service's list and in curl's multi handle, so the service has to
    // take it out. One that was not sent is just marked.
    if (_service) {
        _service->Cancel(*this);
    } else {
        Release();
        _result = WebResult::Cancelled;
        _error = "cancelled";
    }
}

float WebRequest::progress() const {
    if (isDone()) return 1.0f;
    if (_expectedBytes == 0) return 0.0f;
    // 512 of 2048 bytes gives 0.25; the cap holds the result at 1 if more arrives than was
    // announced.
    return std::min(1.0f, static_cast<float>(_receivedBytes) / static_cast<float>(_expectedBytes));
}

// The easy handle must already be out of the multi handle. It is freed first because it still
// refers to the form and the header list, which curl does not copy.
void WebRequest::Release() {
    if (_handle) {
        curl_easy_cleanup(static_cast<CURL*>(_handle));
        _handle = nullptr;
    }
    if (_mime) {
        curl_mime_free(static_cast<curl_mime*>(_mime));
        _mime = nullptr;
    }
    if (_headerList) {
        curl_slist_free_all(static_cast<curl_slist*>(_headerList));
        _headerList = nullptr;
    }
    if (_downloadFile) {
        std::fclose(_downloadFile);
        _downloadFile = nullptr;
    }
    // A name left here means the download was not moved into place, so the partial file is
    // deleted, once it has been closed.
    if (!_downloadTemporary.empty()) {
        std::error_code code;
        std::filesystem::remove(_downloadTemporary, code);
        _downloadTemporary.clear();
    }
    _service = nullptr;
}

}  // namespace engine
