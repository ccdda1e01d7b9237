#pragma once
// The game's eleven languages; a language's number is also the index of its translation in a
// dictionary row.

#include <array>
#include <string_view>

namespace morvella {

enum class LanguageCode : int {
    ENG = 0,
    JPN = 1,
    FRA = 2,
    ITA = 3,
    GER = 4,
    SPA = 5,
    POR = 6,
    RUS = 7,
    KOR = 8,
    HANS = 9,   ///< simplified Chinese
    HANT = 10,  ///< traditional Chinese
};

inline constexpr int kLanguageCount = 11;

inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodeNames = {
    "ENG", "JPN", "FRA", "ITA", "GER", "SPA", "POR", "RUS", "KOR", "HANS", "HANT"};

/// "ENG" ... "HANT"; "" outside the list.
constexpr std::string_view LanguageCodeName(LanguageCode language) {
    int i = static_cast<int>(language);
    return i >= 0 && i < kLanguageCount ? kLanguageCodeNames[static_cast<size_t>(i)] : std::string_view();
}

}  // namespace morvella
