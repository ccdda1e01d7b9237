#pragma once
// A font set: the fonts of each role (indexed by LanguageFontTypes) for the languages that
// list it. `charsetFilename` names the character set the fonts were chosen for; the game
// does not read it.

#include <algorithm>
#include <string>
#include <vector>

#include "core/localization/LanguageCode.h"
#include "core/localization/TMP_LanguageFontData.h"

namespace morvella {

struct TMP_LanguageFontSet {
    std::string charsetFilename;
    std::vector<TMP_LanguageFontData> lang_sets;
    std::vector<LanguageCode> lang_codes;

    bool Lists(LanguageCode language) const {
        return std::find(lang_codes.begin(), lang_codes.end(), language) != lang_codes.end();
    }

    void Reflect(engine::Reflector& r) {
        r("charsetFilename", charsetFilename)("lang_sets", lang_sets)("lang_codes", lang_codes);
    }
};

}  // namespace morvella
