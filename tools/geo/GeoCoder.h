#pragma once
// Asks the geocoding service for one address at a time: a GET of URL + AppendFormat, {0} the
// address percent-encoded as UTF-8 and {1} the account key, then the reply read into a
// GeocodingResponse. The key is set in code (the tool takes it from the environment), never
// read from or written to a file, and no log line or handed-back text carries it.
//
//   {"type": "GeoCoder", "URL": "https://geo.example.test/maps/api/geocode/",
//    "AppendFormat": "json?address={0}&key={1}", "timeoutSeconds": 30}

#include <functional>
#include <string>
#include <string_view>

#include "GeocodingResponse.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella::geo {

class GeoCoder : public engine::Component {
public:
    /// Called with the answered request; never after a network error or a time-out.
    using Callback = std::function<void(const GeocodingResult*)>;

    static constexpr float kDefaultTimeoutSeconds = 30;
    /// What the key shows as wherever it would be written.
    static constexpr std::string_view kKeyMask = "<key>";

    /// Starts CoEncode on this coder.
    void Encode(int id, const std::string& address, const Callback& callback);
    /// The request routine; ends once the reply (or the failure) is handled. A refused key or
    /// base address logs an error and sends nothing.
    engine::Routine CoEncode(int id, const std::string& address, const Callback& callback);

    /// The request address, key included: never log it as it is (see Scrub).
    std::string CreateURL(const std::string& address) const;
    /// The reply read onto defaults; a body that is no JSON object reads as no results.
    static GeocodingResponse ProcessResponse(const std::string& text);

    /// The text with every occurrence of the key replaced by kKeyMask.
    std::string Scrub(std::string_view text) const;

    /// Keys are letters and digits only (anything else would change the query).
    static bool IsValidKey(std::string_view key);
    /// https:// anywhere, http:// only to a loopback host; no user part. Else false with `why`.
    static bool IsAllowedBaseUrl(std::string_view url, std::string* why = nullptr);
    static bool IsLoopbackHttp(std::string_view url);

    const std::string& ApiKey() const { return _apiKey; }
    void set_ApiKey(std::string key) { _apiKey = std::move(key); }
    const std::string& URL() const { return _url; }
    void set_URL(std::string url) { _url = std::move(url); }
    const std::string& AppendFormat() const { return _appendFormat; }
    void set_AppendFormat(std::string format) { _appendFormat = std::move(format); }
    float timeoutSeconds() const { return _timeoutSeconds; }
    void set_timeoutSeconds(float seconds) { _timeoutSeconds = seconds; }

    /// The key has no entry: a saved scene never carries it.
    void Reflect(engine::Reflector& r) override;

private:
    std::string _apiKey;
    std::string _url;
    std::string _appendFormat = "json?address={0}&key={1}";
    float _timeoutSeconds = kDefaultTimeoutSeconds;
};

}  // namespace morvella::geo
