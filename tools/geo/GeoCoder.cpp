/*
 * Turns one address into one web request and hands the parsed reply to a callback. CoEncode drives
 * it all: it checks the key and the base address, builds the request address, waits for the
 * answer, reads it and calls back. The key has to be set before a request starts, as it is checked
 * first and then formatted into the address. Refusals and failed requests end the routine without
 * a callback, so a caller that must know about the end waits on the routine instead.
 */
#include "GeoCoder.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/helpers/CompositeFormatter.h"
#include "engine/core/Log.h"
#include "engine/platform/WebService.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::geo {

MV_REGISTER_COMPONENT(GeoCoder);

namespace {

const engine::Logger kLog{"geo"};

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The host of an address with a scheme: what lies between "://" and the first "/", "?" or
// "#", less the port; "@" (a user part) gives none.
bool TryHost(std::string_view url, std::string& host) {
    const size_t start = url.find("://");
    if (start == std::string_view::npos) return false;
    std::string_view rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (rest.find('@') != std::string_view::npos || rest.empty()) return false;
    // A bracketed IPv6 host holds colons of its own, so it is cut at the closing bracket and keeps
    // both brackets: "[::1]:8080" gives "[::1]". Cutting at the first colon would leave only "[".
    if (rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) return false;
        host = Lower(rest.substr(0, close + 1));
    } else {
        host = Lower(rest.substr(0, rest.find(':')));
    }
    return !host.empty();
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8 as a dotted quad of plain numbers.
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        const size_t dot = std::min(host.find('.', i), host.size());
        const std::string_view part(host.data() + i, dot - i);
        // The order matters: the length and digit tests come before stoi, which would throw on a
        // part without digits or on a number too large for an int.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(std::string(part)) > 255)
            return false;
        ++parts;
        i = dot + 1;
    }
    return parts == 4;
}

}  // namespace

void GeoCoder::Reflect(engine::Reflector& r) {
    r("URL", _url)("AppendFormat", _appendFormat)("timeoutSeconds", _timeoutSeconds);
}

bool GeoCoder::IsValidKey(std::string_view key) {
    return !key.empty() &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); });
}

// The prefix is 7 characters long; a shorter text just gives a shorter substring and does not
// match.
bool GeoCoder::IsLoopbackHttp(std::string_view url) {
    std::string host;
    return Lower(url.substr(0, 7)) == "http://" && TryHost(url, host) && IsLoopbackHost(host);
}

bool GeoCoder::IsAllowedBaseUrl(std::string_view url, std::string* why) {
    std::string host;
    // Without "://" the scheme is cut to nothing, so such an address fails the first test below
    // and never reaches the host tests.
    const std::string scheme =
        Lower(url.substr(0, url.find("://") == std::string_view::npos ? 0 : url.find("://")));
    std::string reason;
    if (scheme != "https" && scheme != "http")
        reason = "the base address must start with https://";
    else if (!TryHost(url, host))
        reason = "the base address has no plain host (a user part is refused)";
    else if (scheme == "http" && !IsLoopbackHost(host))
        reason = "plain http:// is taken only for a loopback address; the key goes over https:// elsewhere";
    if (reason.empty()) return true;
    if (why) *why = reason;
    return false;
}

std::string GeoCoder::Scrub(std::string_view text) const {
    std::string out(text);
    // An empty key would be found at every position, and the loop below would insert masks without
    // end.
    if (_apiKey.empty()) return out;
    // The search goes on after the inserted mask. Starting again at the same place would loop
    // forever with a key such as "key", which the mask itself contains.
    for (size_t at = out.find(_apiKey); at != std::string::npos; at = out.find(_apiKey, at + kKeyMask.size()))
        out.replace(at, _apiKey.size(), kKeyMask);
    return out;
}

// Only the address is escaped. The key goes in as it is, which holds up because CoEncode first
// checks that it is letters and digits.
std::string GeoCoder::CreateURL(const std::string& address) const {
    const std::string escaped = engine::WebService::EscapeUrlComponent(address);
    const CompositeFormatter::Argument arguments[] = {escaped, _apiKey};
    return _url + CompositeFormatter::Format(_appendFormat, arguments);
}

GeocodingResponse GeoCoder::ProcessResponse(const std::string& text) {
    GeocodingResponse response;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        kLog.Warning("GeoCoder: the reply is no geocoding reply (not a JSON object); read as no results");
        return response;
    }
    // Unknown keys are allowed, so a reply may carry more fields than GeocodingResponse reads. A
    // value that does not fit is counted and does not spoil the rest.
    engine::ReadContext context("geocoding reply", engine::ReadContext::Errors::Counted,
                                engine::ReadContext::UnknownKeys::Allowed);
    engine::ReadFields(json, response, context);
    if (context.errorCount() > 0)
        kLog.Info("GeoCoder: {} value(s) of the reply did not fit and kept their defaults",
                  context.errorCount());
    return response;
}

void GeoCoder::Encode(int id, const std::string& address, const Callback& callback) {
    StartRoutine(CoEncode(id, address, callback));
}

engine::Routine GeoCoder::CoEncode(int id, const std::string& addressIn, const Callback& callbackIn) {
    // Copies: the caller's values need not outlive the first wait.
    const std::string address = addressIn;
    const Callback callback = callbackIn;
    std::string why;
    if (!IsValidKey(_apiKey)) {
        kLog.Error("GeoCoder: no request sent: the key is missing or holds more than letters and digits");
        co_return;
    }
    if (!IsAllowedBaseUrl(_url, &why)) {
        kLog.Error("GeoCoder: no request sent to {}: {}", engine::WebService::RedactedUrl(_url), why);
        co_return;
    }
    const std::string url = CreateURL(address);
    kLog.Info("GeoCoder: {}", Scrub(url));
    engine::WebRequestDef def = engine::WebRequestDef::Get(url, _timeoutSeconds);
    // Plain http is opened for this one request, and only if the base address is a loopback one;
    // any other request keeps the flag's default.
    def.allowHttp = IsLoopbackHttp(_url);
    std::shared_ptr<engine::WebRequest> request = engine::WebService::Main().Send(std::move(def));
    co_await engine::WaitForOperation(request);
    if (request->IsNetworkError()) {
        kLog.Warning("GeoCoder: {}", Scrub(request->error()));
        co_return;
    }
    if (request->result() != engine::WebResult::Success) co_return;
    kLog.Info("GeoCoder: {}", request->statusCode());
    if (!callback) co_return;
    GeocodingResult result;
    result.id = id;
    result.address = address;
    result.rawText = Scrub(request->text());
    // Parsed from the text as received: masking first could break the JSON if a short key happened
    // to match part of a number.
    result.response = ProcessResponse(request->text());
    // The result lives on this routine's frame, so the pointer is good only during the call; a
    // callback must copy what it wants to keep.
    callback(&result);
}

}  // namespace morvella::geo
