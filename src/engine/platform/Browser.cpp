/*
 * Vets an address and then hands it to SDL, or to a replacement opener set for tests. TryOpenUrl
 * prepares a redacted copy for its log lines, asks IsAllowed, and stops at a refusal before
 * anything is started. The replacement kept by Opener() is the only shared state that changes; it
 * is looked up on every call, so a new one applies from the next address on.
 */
#include "engine/platform/Browser.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/WebService.h"

namespace engine {
namespace {

const Logger log{"platform"};

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

// The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there, below 0x20, and
// would count as a control character.
bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

/// The address for a log line: redacted, control characters shown as "?".
std::string Shown(std::string_view url) {
    std::string shown = WebService::RedactedUrl(url);
    std::replace_if(shown.begin(), shown.end(), IsControl, '?');
    return shown;
}

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The lower-case scheme of an absolute address, empty when it has none.
std::string SchemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!IsAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
        scheme.push_back(Lower(c));
    }
    return scheme;
}

}  // namespace

bool Browser::IsAllowed(std::string_view url, std::initializer_list<std::string_view> extraSchemes) {
    // Control characters and spaces have no place in an address handed to another program.
    if (std::any_of(url.begin(), url.end(), [](char c) { return c == ' ' || IsControl(c); })) {
        return false;
    }
    std::string scheme = SchemeOf(url);
    if (scheme.empty()) return false;
    std::string_view rest = url.substr(scheme.size() + 1);
    if (scheme == "http" || scheme == "https") {
        // Needs a host: "//" and something before the path.
        return rest.starts_with("//") && rest.size() > 2 && rest[2] != '/';
    }
    // The scheme is already lower case and the match is exact, so "Market" in the list would match
    // nothing. A bare "market:" is refused because nothing follows the colon.
    bool named = std::any_of(extraSchemes.begin(), extraSchemes.end(),
                             [&](std::string_view allowed) { return allowed == scheme; });
    return named && !rest.empty();
}

bool Browser::TryOpenUrl(std::string_view url, std::initializer_list<std::string_view> extraSchemes) {
    std::string shown = Shown(url);
    if (!IsAllowed(url, extraSchemes)) {
        log.Warning("refused to open {}: not an http, https or allowed store address", shown);
        return false;
    }
    // A string_view need not end in a NUL, which SDL_OpenURL relies on, hence the copy.
    std::string address(url);
    bool opened = Opener() ? Opener()(address) : SDL_OpenURL(address.c_str()) == 0;
    if (!opened) log.Warning("could not open {}: {}", shown, Opener() ? "refused" : SDL_GetError());
    return opened;
}

void Browser::SetOpenerForTesting(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

}  // namespace engine
