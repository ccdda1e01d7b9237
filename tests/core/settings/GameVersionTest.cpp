/*
 * Table-driven checks of GameVersion's parsing, ordering, printing and hashing, and of the paging
 * in SequenceTextKeys. In both tables the output argument starts with a known value, so the tests
 * also see what a failed call does to it: TryParse resets it, while GetNext and GetPrev leave it
 * alone.
 */
#include <gtest/gtest.h>

#include "core/settings/GameVersion.h"
#include "core/settings/MVLocalizationSettings.h"

namespace morvella {
namespace {

TEST(GameVersion, ParsesExactlyThreeDecimalParts) {
    struct Case {
        const char* text;
        bool ok;
        GameVersion version;
    };
    // Spaces around a part, a leading sign and leading zeros are accepted; an empty part, a lone
    // sign or trailing text is not. 2147483647 and -2147483648 are the limits of a 32-bit int, and
    // one above the upper limit fails instead of wrapping.
    const Case cases[] = {
        {"1.2.3", true, {1, 2, 3}},
        {"1.02.3", true, {1, 2, 3}},
        {" 1 .+2. -3 ", true, {1, 2, -3}},
        {"0.0.0", true, {0, 0, 0}},
        {"2147483647.0.-2147483648", true, {2147483647, 0, -2147483648}},
        {"1.2", false, {}},
        {"1.2.3.4", false, {}},
        {"1.a.3", false, {}},
        {"", false, {}},
        {"1..3", false, {}},
        {"1.2.3.", false, {}},
        {"2147483648.0.0", false, {}},
        {"1.2.+", false, {}},
        {"1.2.3x", false, {}},
    };
    for (const Case& c : cases) {
        // Starts at 9.9.9, so a failure that left the argument alone would not pass for 0.0.0.
        GameVersion parsed{9, 9, 9};
        EXPECT_EQ(GameVersion::TryParse(c.text, parsed), c.ok) << c.text;
        EXPECT_EQ(parsed, c.version) << c.text << ": failures leave 0.0.0";
    }
}

TEST(GameVersion, OrdersFieldByFieldAndPrintsPlainNumbers) {
    // As text "10" sorts before "9", so this holds only when the parts are compared as numbers.
    EXPECT_GT(GameVersion(1, 10, 0), GameVersion(1, 9, 9));
    EXPECT_GT(GameVersion(2, 0, 0), GameVersion(1, 99, 99));
    EXPECT_LT(GameVersion(-1, 5, 5), GameVersion(0, 0, 0));
    EXPECT_EQ(GameVersion::Compare({1, 2, 3}, {1, 2, 3}), 0);
    // The results are exactly -1, 0 and 1, not just a sign.
    EXPECT_EQ(GameVersion::Compare({1, 2, 3}, {1, 2, 4}), -1);
    EXPECT_EQ(GameVersion::Compare({1, 3, 0}, {1, 2, 9}), 1);
    EXPECT_NE(GameVersion(1, 2, 3), GameVersion(1, 2, 4));

    GameVersion v;
    ASSERT_TRUE(GameVersion::TryParse("1.02.3", v));
    EXPECT_EQ(v.ToString(), "1.2.3");
    // The arithmetic is 1 ^ 8 ^ -2 = -9: the middle part shifts left by two, the last one right by
    // two with its sign kept.
    EXPECT_EQ(GameVersion(1, 2, -8).GetHashCode(), 1 ^ (2 << 2) ^ (-8 >> 2));
    // -1 shifted left by two is -4, and the two zero parts change nothing.
    EXPECT_EQ(GameVersion(0, -1, 0).GetHashCode(), -4) << "the left shift works on the bits";
}

TEST(SequenceTextKeys, PagesForwardAndBack) {
    using State = MVLocalizationSettings::SequenceTextFormState;
    MVLocalizationSettings::SequenceTextKeys pages;
    pages.contentKeys = {LocalizationKey::TUTORIAL_MOVE, LocalizationKey::TUTORIAL_CONNECT,
                         LocalizationKey::TUTORIAL_BOOST};
    struct Case {
        bool next;
        int index;
        State state;
        LocalizationKey key;
    };
    const LocalizationKey untouched = LocalizationKey::EMPTY;
    // The index is the page being left, while state and key describe the page reached. With three
    // pages, next from 1 reaches index 2 and gives Last, and prev from 1 reaches index 0 and gives
    // First. Steps that start or end outside 0 to 2 are Invalid.
    const Case cases[] = {
        {true, 0, State::Middle, LocalizationKey::TUTORIAL_CONNECT},
        {true, 1, State::Last, LocalizationKey::TUTORIAL_BOOST},
        {true, 2, State::Invalid, untouched},
        {true, -5, State::Invalid, untouched},
        {false, 1, State::First, LocalizationKey::TUTORIAL_MOVE},
        {false, 2, State::Middle, LocalizationKey::TUTORIAL_CONNECT},
        {false, 0, State::Invalid, untouched},
        {false, 9, State::Invalid, untouched},
    };
    for (const Case& c : cases) {
        // EMPTY is not among the pages, so an Invalid step that wrote a key would be noticed.
        LocalizationKey key = untouched;
        State state = c.next ? pages.GetNext(c.index, key) : pages.GetPrev(c.index, key);
        EXPECT_EQ(state, c.state) << (c.next ? "next " : "prev ") << c.index;
        EXPECT_EQ(key, c.key) << (c.next ? "next " : "prev ") << c.index;
    }
}

}  // namespace
}  // namespace morvella
