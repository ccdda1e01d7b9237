#pragma once
// The readable source of the texts (assets/localization/texts/*.txt) and its compilation into
// the dictionary asset. A source file holds blocks:
//
//   # a comment
//   [BUTTON_OK]
//   ENG: OK
//   JPN: OK
//   ...
//
// one line per language, each language once, the text after "LANG:" with blanks around it
// trimmed; "\n" is a line break, "\\" a backslash, "\u{XXXX}" any character (a lone blank:
// "\u{20}"). The check fails on a key missing from the sources, a key the game does not know,
// a key or language given twice, a missing or empty text, and on texts whose "{n}"
// placeholders differ from the English text's.

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization/LanguageCode.h"
#include "core/localization/LocalizationKey.h"

namespace morvella {

class LocalizationSource {
public:
    struct Problem {
        std::string file;
        int line = 0;
        std::string message;
        std::string ToString() const;
    };

    /// Reads one source file's text; problems of form are kept.
    void Parse(std::string_view text, const std::string& file);
    /// Checks the parsed texts against `keys` (every key the game knows).
    void Check(std::span<const detail::LocalizationKeyEntry> keys);
    void Check() { Check(AllLocalizationKeys()); }
    const std::vector<Problem>& problems() const { return _problems; }

    /// The dictionary asset: rows sorted by signed key, one line per row.
    std::string Compile() const;
    /// The texts of a key by language (empty when the key has no block).
    std::vector<std::string> TextsOf(std::string_view keyName) const;

    /// The "{n}" and "{n:format}" items of a text ("{{" and "}}" are plain braces).
    static std::set<std::string> Placeholders(std::string_view text);

private:
    struct Block {
        std::string file;
        int line = 0;
        std::vector<std::string> texts = std::vector<std::string>(kLanguageCount);
        std::vector<int> lines = std::vector<int>(kLanguageCount, 0);
    };
    void Add(const std::string& file, int line, std::string message);
    bool Unescape(std::string_view raw, std::string& out) const;

    std::map<std::string, Block, std::less<>> _blocks;
    std::vector<Problem> _problems;
};

}  // namespace morvella
