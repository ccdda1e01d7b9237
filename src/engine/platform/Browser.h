#pragma once
// Opening an address in the player's browser or store app. Only http:// and https://
// addresses, plus the schemes a caller names (the store's), are handed to SDL_OpenURL, which
// starts the desktop's opener without a shell; anything else is refused with a log line.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Browser {
public:
    /// True when the address was handed on. `extraSchemes` are lower-case scheme names without
    /// the colon (e.g. "market"); http and https are always allowed.
    static bool TryOpenUrl(std::string_view url, std::initializer_list<std::string_view> extraSchemes = {});

    /// Whether TryOpenUrl would hand the address on.
    static bool IsAllowed(std::string_view url, std::initializer_list<std::string_view> extraSchemes = {});

    /// Test hook: replaces SDL_OpenURL (answering whether it worked); null restores it.
    static void SetOpenerForTesting(std::function<bool(const std::string&)> opener);
};

}  // namespace engine
