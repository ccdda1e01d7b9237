#pragma once
// Text-building helper of the bundle loader. Nothing in the game calls it.

#include <string>
#include <string_view>

#include "core/helpers/MVGlobalExtensions.h"

namespace morvella::ABL {

class Extension {
public:
    /// Appends the composite-formatted text ("{0}") and a line end.
    template <class... Args>
    static void E_Appendln(std::string& builder, std::string_view format, const Args&... args) {
        builder += MVGlobalExtensions::E_Format(format, args...);
        builder += '\n';
    }
};

}  // namespace morvella::ABL
