#pragma once
// The font roles of a language's font set; a role's number is its index in the set.

#include <string_view>

namespace morvella {

enum class LanguageFontTypes : int {
    UI = 0,
    UI_DropShadow = 1,
    UI_Chapter = 2,
};

constexpr std::string_view LanguageFontTypeName(LanguageFontTypes type) {
    switch (type) {
        case LanguageFontTypes::UI:
            return "UI";
        case LanguageFontTypes::UI_DropShadow:
            return "UI_DropShadow";
        case LanguageFontTypes::UI_Chapter:
            return "UI_Chapter";
    }
    return "";
}

}  // namespace morvella
