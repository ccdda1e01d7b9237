#pragma once
// The online backend's own settings: which hosted title to reach, how long a request may
// take, and an https address that replaces the hosted one (tests only). Without a title id
// the game uses the embedded backend, which keeps its accounts in the data folder.
//
//   {"type": "BackendSettings", "_titleId": "", "_requestTimeoutSeconds": 15, "_apiAddressOverride": ""}

#include <string>

#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class BackendSettings : public MVSettingsAsset {
public:
    const std::string& titleId() const { return _titleId; }
    void set_titleId(std::string id) { _titleId = std::move(id); }
    /// A request that has not been answered in this time fails as timed out.
    float requestTimeoutSeconds() const { return _requestTimeoutSeconds; }
    void set_requestTimeoutSeconds(float seconds) { _requestTimeoutSeconds = seconds; }
    /// When set, "https://{titleId}.playfabapi.com" is replaced by this address.
    const std::string& apiAddressOverride() const { return _apiAddressOverride; }
    void set_apiAddressOverride(std::string address) { _apiAddressOverride = std::move(address); }

    /// The address of the Client API: "https://{titleId}.playfabapi.com" or the override,
    /// without a trailing "/".
    std::string ApiAddress() const;

    void Reflect(engine::Reflector& r) override {
        r("_titleId", _titleId)("_requestTimeoutSeconds", _requestTimeoutSeconds, {0.1f, 600.0f})(
            "_apiAddressOverride", _apiAddressOverride);
    }

private:
    std::string _titleId;
    float _requestTimeoutSeconds = 15;
    std::string _apiAddressOverride;
};

}  // namespace morvella
