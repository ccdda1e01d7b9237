/*
 * Checks key lookup in a dictionary and the reading of its rows from JSON. Lookup is a binary
 * search, so it relies on rows in ascending signed order; reading reports rows that break this.
 */
#include <gtest/gtest.h>

#include "core/localization/LocalizationDictionary.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Each row's one text is its own key in decimal, so a test can tell that a hit is the right row.
// Rows keep the order given, so callers must pass keys ascending.
LocalizationDictionary WithKeys(std::initializer_list<std::int32_t> keys) {
    LocalizationDictionary dictionary;
    dictionary.languageCountValue = 1;
    for (std::int32_t key : keys) dictionary.rows.push_back({key, {Translation{std::to_string(key)}}});
    return dictionary;
}

TEST(LocalizationDictionary, BinarySearchOverSignedKeys) {
    struct Case {
        const char* name;
        std::initializer_list<std::int32_t> rows;
        std::int32_t key;
        bool found;
    };
    // The negative keys matter: compared as unsigned, -5 would sort above 9 and be missed. The
    // extremes would catch a comparison by subtraction, which overflows between INT32_MIN and
    // INT32_MAX.
    const Case cases[] = {
        {"first of three", {-5, 3, 9}, -5, true},
        {"middle of three", {-5, 3, 9}, 3, true},
        {"last of three", {-5, 3, 9}, 9, true},
        {"between rows", {-5, 3, 9}, 4, false},
        {"below all", {-5, 3, 9}, -6, false},
        {"above all", {-5, 3, 9}, 10, false},
        {"single row", {7}, 7, true},
        {"single row, other key", {7}, 6, false},
        {"no rows", {}, 0, false},
        {"extremes", {INT32_MIN, -1, 0, INT32_MAX}, INT32_MIN, true},
        {"extremes, top", {INT32_MIN, -1, 0, INT32_MAX}, INT32_MAX, true},
    };
    for (const Case& c : cases) {
        LocalizationDictionary dictionary = WithKeys(c.rows);
        const std::vector<Translation>* found = dictionary.TryGetValue(static_cast<LocalizationKey>(c.key));
        EXPECT_EQ(found != nullptr, c.found) << c.name;
        if (found) {
            EXPECT_EQ(found->front().text, std::to_string(c.key)) << c.name;
        }
    }
}

TEST(LocalizationDictionary, ReadingRowsOutOfOrderIsReported) {
    testing::LogCapture log;
    LocalizationDictionary dictionary;
    engine::ReadContext context("localization/Bad.json");
    dictionary.Read(nlohmann::json::parse(R"({"languageCountValue": 1, "rows": [
        {"key": 3, "translations": [{"text": "c"}]}, {"key": -5, "translations": [{"text": "a"}]}]})"),
                    context);
    // The misplaced row is reported but still kept.
    EXPECT_EQ(dictionary.rows.size(), 2u);
    EXPECT_TRUE(log.Contains("localization/Bad.json: rows.1: not in ascending key order (key -5)"));
    // With a language count of 1, index 0 is the only valid one.
    EXPECT_THROW(dictionary.CheckLanguage(1), std::out_of_range);
    EXPECT_NO_THROW(dictionary.CheckLanguage(0));
}

}  // namespace
}  // namespace morvella
