/*
 * Posts one operation per Send and sorts the answer into a single Outcome: a network failure,
 * unreadable JSON, data, an error envelope, or neither. Each branch calls done and returns, so the
 * order of the tests decides which one wins. A bad title id never reaches the network and is
 * reported through the base class's deferred list. Requests are tracked weakly, which lets the
 * destructor cancel those still alive without prolonging their lives.
 */
#include "online/backend/RestBackendClient.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/WebService.h"
#include "online/backend/BackendJson.h"

namespace morvella::backend {
namespace {

using nlohmann::json;

const engine::Logger log{"online"};

// An empty text matches at every position, so without the early return the loop would insert stars
// forever. The search resumes three characters on, past the inserted stars: masking "ab" in "xaby"
// gives "x***y" and continues at index 4.
void ReplaceAll(std::string& text, const std::string& secret) {
    if (secret.empty()) return;
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
}

}  // namespace

RestBackendClient::RestBackendClient(std::string titleId, std::string address, float timeoutSeconds,
                                     engine::WebService* service)
    : _titleId(std::move(titleId)),
      _address(std::move(address)),
      // Every request ends, so a stuck connection never holds a routine.
      _timeoutSeconds(timeoutSeconds > 0 ? timeoutSeconds : 15.0f),
      _service(service) {}

RestBackendClient::~RestBackendClient() {
    // Their handlers name this client.
    for (auto& weak : _running)
        if (auto request = weak.lock()) request->Cancel();
}

// The unsigned char parameter matters: isalnum is undefined for most negative char values.
bool RestBackendClient::IsValidTitleId(const std::string& titleId) {
    return !titleId.empty() && titleId.size() <= 32 &&
           std::all_of(titleId.begin(), titleId.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string RestBackendClient::Redacted(std::string text, const std::string& customId) const {
    ReplaceAll(text, sessionTicket());
    ReplaceAll(text, customId);
    return text;
}

void RestBackendClient::Send(const std::string& operation, const nlohmann::ordered_json& body,
                             const std::string& ticket, Done done) {
    // Copied out now because body need not live until the reply. A body without the key gives an
    // empty string, which masks nothing.
    const std::string customId = body.value("CustomId", std::string());
    if (!IsValidTitleId(_titleId)) {
        Defer([done = std::move(done)]() mutable {
            Outcome outcome;
            outcome.error = MakeError(1004, "InvalidTitleId", "the title id must be letters and digits");
            done(outcome);
        });
        return;
    }
    engine::WebHeaders headers;
    if (!ticket.empty()) headers.emplace_back("X-Authorization", ticket);
    engine::WebRequestDef def = engine::WebRequestDef::PostJson(
        _address + "/Client/" + operation, body.dump(), std::move(headers), _timeoutSeconds);
    // The override is https:// too (tests trust their own certificate authority).
    def.maxReplyBytes = 1u << 20;
    engine::WebService& service = _service ? *_service : engine::WebService::Main();
    // Dropping expired entries here keeps the list from growing with every request ever sent.
    std::erase_if(_running, [](const std::weak_ptr<engine::WebRequest>& weak) { return weak.expired(); });
    auto request = service.Send(std::move(def), [this, customId,
                                                 done = std::move(done)](engine::WebRequest& reply) {
        Outcome outcome;
        if (reply.IsNetworkError()) {
            // The first letter is left out so that both "Timed out" and "timed out" match, and
            // likewise for timeout.
            bool timedOut = reply.error().find("imed out") != std::string::npos ||
                            reply.error().find("imeout") != std::string::npos;
            outcome.error =
                timedOut ? MakeError(kTimedOut, "RequestTimedOut", "no answer in time")
                         : MakeError(kConnectionError, "ConnectionError", Redacted(reply.error(), customId));
            done(outcome);
            return;
        }
        const auto httpCode = static_cast<int>(reply.statusCode());
        // The false argument turns off parse exceptions; malformed text yields a discarded value
        // instead.
        json envelope = json::parse(reply.text(), nullptr, false);
        if (envelope.is_discarded() || !envelope.is_object()) {
            outcome.error = MakeError(kBadReply, "InvalidReply", "the reply is not a JSON object", httpCode);
            done(outcome);
            return;
        }
        std::string why;
        // Starts as the HTTP status, so an envelope without a code is judged by HTTP alone.
        std::int32_t code = httpCode;
        std::string status;
        TryReadOptional(envelope, "code", code, why);
        TryReadOptional(envelope, "status", status, why);
        // Both numbers must be below 400: HTTP 200 with code 401 is a failure even if data is
        // present.
        if (httpCode < 400 && code < 400 && envelope.contains("data")) {
            outcome.ok = true;
            outcome.data = std::move(envelope["data"]);
            done(outcome);
            return;
        }
        // An errorCode alone leads here too, when both numbers are below 400 and data is absent.
        if (httpCode >= 400 || code >= 400 || envelope.contains("errorCode")) {
            std::string name, message;
            std::int32_t errorCode = kUnknownError;
            // The final test demands that errorCode is really there. HTTP 502 with the body {}
            // therefore becomes kBadReply with "HTTP 502 without an error envelope".
            bool read = TryReadOptional(envelope, "error", name, why) &&
                        TryReadOptional(envelope, "errorCode", errorCode, why) &&
                        TryReadOptional(envelope, "errorMessage", message, why) &&
                        envelope.contains("errorCode");
            if (read) {
                outcome.error = MakeError(errorCode, name, Redacted(message, customId), httpCode);
            } else {
                outcome.error =
                    MakeError(kBadReply, "InvalidReply",
                              "HTTP " + std::to_string(httpCode) + " without an error envelope", httpCode);
            }
            outcome.error.httpStatus = status;
            done(outcome);
            return;
        }
        outcome.error = MakeError(kBadReply, "InvalidReply", "the reply has no data", httpCode);
        done(outcome);
    });
    _running.push_back(request);
    log.Debug("{} sent to {}", operation, engine::WebService::RedactedUrl(_address));
}

}  // namespace morvella::backend
