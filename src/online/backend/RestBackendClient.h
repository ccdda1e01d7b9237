#pragma once
// The hosted backend's client: every operation is an HTTPS POST of its JSON request to
// "{address}/Client/<Operation>" through the engine's web service, the session ticket of the
// last login in "X-Authorization". A reply is the envelope {code, status, data} or the error
// envelope {code, status, error, errorCode, errorMessage}; anything else, an HTTP error
// without an envelope, a dropped connection or a time-out is an error reply. Neither the
// custom id nor the ticket ever reaches a log line or an error report.

#include <memory>
#include <string>
#include <vector>

#include "online/backend/JsonBackendClient.h"

namespace engine {
class WebRequest;
class WebService;
}  // namespace engine

namespace morvella::backend {

class RestBackendClient final : public JsonBackendClient {
public:
    /// `address` is the API root ("https://{titleId}.playfabapi.com" or a test server's).
    RestBackendClient(std::string titleId, std::string address, float timeoutSeconds,
                      engine::WebService* service = nullptr);
    ~RestBackendClient() override;

    /// A title id of letters and digits only (it becomes part of the host name).
    static bool IsValidTitleId(const std::string& titleId);

protected:
    void Send(const std::string& operation, const nlohmann::ordered_json& body,
              const std::string& sessionTicket, Done done) override;
    std::string titleId() const override { return _titleId; }

private:
    /// `text` with every secret this client knows replaced by "***".
    std::string Redacted(std::string text, const std::string& customId) const;

    std::string _titleId;
    std::string _address;
    float _timeoutSeconds;
    engine::WebService* _service;
    std::vector<std::weak_ptr<engine::WebRequest>> _running;
};

}  // namespace morvella::backend
