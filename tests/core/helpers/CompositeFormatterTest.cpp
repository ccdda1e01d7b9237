/*
 * Checks composite text formatting: numbered items in braces are filled from the arguments, with
 * optional D and N number formats. Whatever cannot be filled stays in the text exactly as it was
 * written. The table goes through a thin wrapper that turns each call into a plain string, and a
 * second test calls the extension directly with arguments of mixed types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/helpers/MVGlobalExtensions.h"

namespace morvella {
namespace {

// Passes the arguments on with their own types, so a row can tell a float from a double or a bool
// from an integer.
template <class... Args>
std::string F(std::string_view text, const Args&... args) {
    return MVGlobalExtensions::E_Format(text, args...);
}

// The actual text is computed while the table is being built, so every format call has already run
// before the first comparison. It is held as a string, which makes the check against the literal
// compare characters and not addresses.
struct FormatCase {
    const char* name;
    std::string actual;
    const char* expected;
};

TEST(CompositeFormatterTest, FillsWhatItCanAndLeavesTheRestAsWritten) {
    // D takes integers only and pads the digits, not the sign: -7 with D3 gives -007. The smallest
    // 64-bit integer is here because its magnitude, 9223372036854775808, does not fit the signed
    // type, so simply negating it would overflow. N rounds before it groups, which is how 999.96
    // with one place carries into 1,000.0.
    const FormatCase cases[] = {
        {"plain item", F("{0} Attach", 12), "12 Attach"},
        {"text and number", F("{0}/{1}", "https://host", "upload"), "https://host/upload"},
        {"repeated and reordered", F("{1}{0}{1}", "a", "b"), "bab"},
        {"float in shortest form", F("{0}", 0.1f), "0.1"},
        {"double in shortest form", F("{0}", 2.5), "2.5"},
        {"whole float", F("{0}", 3.0f), "3"},
        {"truth value", F("{0}", true), "True"},
        {"D pads with zeros", F("Stage_{0:D3}", 7), "Stage_007"},
        {"D past its width", F("Stage_{0:D3}", 1234), "Stage_1234"},
        {"D of a negative", F("{0:D3}", -7), "-007"},
        {"D of the smallest integer", F("{0:D1}", std::numeric_limits<std::int64_t>::min()),
         "-9223372036854775808"},
        {"two D items", F("Tile [{0:D2},{1:D2}]", 3, 1), "Tile [03,01]"},
        {"N0 groups thousands", F("{0:N0}", 1234567), "1,234,567"},
        {"N0 of a negative", F("{0:N0}", -1234567), "-1,234,567"},
        {"N default has two places", F("{0:N}", 1234), "1,234.00"},
        {"N0 rounds halves away from zero", F("{0:N0}", 2.5), "3"},
        {"N0 of a negative half", F("{0:N0}", -1234.5), "-1,235"},
        {"N1 carries", F("{0:N1}", 999.96), "1,000.0"},
        {"N2 of a small fraction", F("{0:N2}", 0.004), "0.00"},
        {"N2 of a negative small fraction drops the sign", F("{0:N2}", -0.004), "0.00"},
        {"N3 of a float", F("{0:N3}", 0.1f), "0.100"},
        {"lower-case format letters", F("{0:d2}|{1:n0}", 5, 1000), "05|1,000"},
        {"escaped braces", F("{{0}} is {0}", 1), "{0} is 1"},
        {"missing argument", F("{1}", 1), "{1}"},
        {"no arguments at all", F("{0}"), "{0}"},
        {"unknown format", F("{0:X4}", 255), "{0:X4}"},
        {"D of a float", F("{0:D3}", 1.5f), "{0:D3}"},
        {"bad precision", F("{0:D3x}", 5), "{0:D3x}"},
        {"texts ignore formats", F("{0:D3}", "ab"), "ab"},
        {"not a number", F("{x}", 1), "{x}"},
        {"negative index", F("{-1}", 1), "{-1}"},
        {"empty item", F("{}", 1), "{}"},
        {"stray opening brace", F("a { b", 1), "a { b"},
        {"stray closing brace", F("a } b", 1), "a } b"},
        {"opening brace before an item", F("{ {0}", 1), "{ 1"},
        {"unclosed item", F("{0", 1), "{0"},
        {"alignment is not ours", F("{0,5}", 1), "{0,5}"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(CompositeFormatterTest, ExtensionTakesMixedArguments) {
    // 1.25 is exact in binary, so N1 meets a true half and rounds it away from zero to 1.3.
    EXPECT_EQ(MVGlobalExtensions::E_Format("{0} {1} {2:N1} {3}", std::string("id"), 3u, 1.25f, 'x' == 'x'),
              "id 3 1.3 True");
    EXPECT_EQ(MVGlobalExtensions::E_Format("no items"), "no items");
}

}  // namespace
}  // namespace morvella
