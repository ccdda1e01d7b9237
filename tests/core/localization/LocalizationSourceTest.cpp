/*
 * Feeds small text sources through LocalizationSource and checks the compiled JSON, the decoded
 * texts and the reported problems. A source is parsed first and then checked against a list of
 * expected keys. Both steps add to one problem list, and Compile is called once that list is known
 * to be empty. Block builds the sources at a fixed twelve lines per key, which the expected line
 * numbers in the problem strings rely on.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/localization/LocalizationSource.h"

namespace morvella {
namespace {

// Gives one key in all eleven languages: a header line, the ENG line, then ten lines sharing the
// same text. JPN comes right after ENG, so it is the language named when the shared text is at
// fault.
std::string Block(const std::string& key, const std::string& english, const std::string& others) {
    std::string text = "[" + key + "]\nENG: " + english + "\n";
    for (const char* language : {"JPN", "FRA", "ITA", "GER", "SPA", "POR", "RUS", "KOR", "HANS", "HANT"})
        text += std::string(language) + ": " + others + "\n";
    return text;
}

// The keys that Check requires. A source passes only if it gives both of them and no others.
const std::array<detail::LocalizationKeyEntry, 2> kTwoKeys = {
    detail::LocalizationKeyEntry{LocalizationKey::BUTTON_OK, "BUTTON_OK"},
    detail::LocalizationKeyEntry{LocalizationKey::LEADERBOARD_RANK, "LEADERBOARD_RANK"}};

// Runs one source from text to problem strings, in the "file:line: message" form that ToString
// gives.
std::vector<std::string> ProblemsOf(const std::string& text) {
    LocalizationSource source;
    source.Parse(text, "texts.txt");
    source.Check(kTwoKeys);
    std::vector<std::string> out;
    for (const auto& p : source.problems()) out.push_back(p.ToString());
    return out;
}

TEST(LocalizationSource, AWholeSourceCompilesIntoRowsSortedBySignedKey) {
    LocalizationSource source;
    // The keys are given in the opposite order to the expected rows, so the result shows that
    // Compile sorts them. The comment and the blank line must be skipped without a problem.
    source.Parse(
        "# comment\n\n" + Block("LEADERBOARD_RANK", "Rank {0}", "{0}") + Block("BUTTON_OK", "OK", "Ok"),
        "texts.txt");
    source.Check(kTwoKeys);
    EXPECT_TRUE(source.problems().empty());
    nlohmann::json compiled = nlohmann::json::parse(source.Compile());
    EXPECT_EQ(compiled["languageCountValue"], 11);
    ASSERT_EQ(compiled["rows"].size(), 2u);
    EXPECT_EQ(compiled["rows"][0]["key"], static_cast<std::int32_t>(LocalizationKey::BUTTON_OK))
        << "negative first";
    EXPECT_EQ(compiled["rows"][1]["translations"][0]["text"], "Rank {0}");
    EXPECT_EQ(compiled["rows"][1]["translations"].size(), 11u);
}

TEST(LocalizationSource, TextsAreTrimmedAndEscapesDecoded) {
    LocalizationSource source;
    source.Parse(Block("BUTTON_OK", "  two\\nlines \\\\ \\u{E9}\\u{20}  ", "x"), "texts.txt");
    EXPECT_TRUE(source.problems().empty());
    EXPECT_EQ(source.TextsOf("BUTTON_OK")[0], "two\nlines \\ \xC3\xA9 ");
}

TEST(LocalizationSource, EveryFaultOfTheSourcesIsReportedWithItsPlace) {
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
    };
    const std::string rank = Block("LEADERBOARD_RANK", "Rank {0}", "{0}");
    const Case cases[] = {
        {"missing key", rank, "(sources):0: key BUTTON_OK has no texts"},
        {"unknown key", rank + Block("BUTTON_OK", "OK", "OK") + Block("BUTTON_OKAY", "OK", "OK"),
         "texts.txt:25: key BUTTON_OKAY is not a key of the game"},
        {"empty text", rank + Block("BUTTON_OK", "OK", ""),
         "texts.txt:15: key BUTTON_OK has an empty JPN text"},
        {"missing language", rank + "[BUTTON_OK]\nENG: OK\n", "texts.txt:13: key BUTTON_OK has no JPN text"},
        {"placeholders differ", Block("LEADERBOARD_RANK", "Rank {0}", "{1}") + Block("BUTTON_OK", "OK", "OK"),
         "texts.txt:3: key LEADERBOARD_RANK: the JPN text's placeholders differ from the English text's"},
        {"key twice", rank + Block("BUTTON_OK", "OK", "OK") + Block("BUTTON_OK", "OK", "OK"),
         "texts.txt:25: key BUTTON_OK is given twice (first at texts.txt:13)"},
        {"language twice", rank + Block("BUTTON_OK", "OK", "OK") + "ENG: again\n",
         "texts.txt:25: ENG is given twice for this key"},
        {"no language", rank + Block("BUTTON_OK", "OK", "OK") + "XXX: what\n",
         "texts.txt:25: a text line is \"LANG: text\" with LANG one of ENG, JPN, ... HANT"},
        {"bad escape", rank + Block("BUTTON_OK", "O\\qK", "OK"),
         "texts.txt:14: a bad escape (\\n, \\\\ or \\u{XXXX})"},
        {"not UTF-8", rank + Block("BUTTON_OK", "O\xC3K", "OK"), "texts.txt:14: the text is not UTF-8"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = ProblemsOf(c.text);
        // One fault may bring further problems with it, so the expected one may stand anywhere in
        // the list. A failure prints just the first problem found.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << c.name << ": got " << (problems.empty() ? std::string("nothing") : problems.front());
    }
}

TEST(LocalizationSource, PlaceholdersIgnoreEscapedAndStrayBraces) {
    using Set = std::set<std::string>;
    // The whole placeholder is kept, format part included, so {1} and {1:D3} would count as
    // different.
    EXPECT_EQ(LocalizationSource::Placeholders("{0} of {1:D3}"), (Set{"{0}", "{1:D3}"}));
    // Doubled braces stand for literal braces, and a lone brace opens nothing.
    EXPECT_EQ(LocalizationSource::Placeholders("{{0}} and { and }"), Set{});
    // A placeholder needs a number, so {name} is passed over, while the alignment in {0,5} is
    // accepted.
    EXPECT_EQ(LocalizationSource::Placeholders("{name} {0,5}"), (Set{"{0,5}"}));
}

}  // namespace
}  // namespace morvella
