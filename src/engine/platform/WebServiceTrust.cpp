// The web service's trust setting: which certificate authorities a request accepts.
#include <curl/curl.h>

#include "engine/platform/WebService.h"

namespace engine {

void WebService::SetCaFile(std::filesystem::path file) {
    _caFile = std::move(file);
}

void WebService::ApplyTrust(void* handle) const {
    if (_caFile.empty()) return;
    curl_easy_setopt(static_cast<CURL*>(handle), CURLOPT_CAINFO, _caFile.c_str());
    // Only that file: no system folder of authorities beside it.
    curl_easy_setopt(static_cast<CURL*>(handle), CURLOPT_CAPATH, nullptr);
}

}  // namespace engine
