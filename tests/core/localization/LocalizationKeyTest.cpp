/*
 * Pins down text keys as a stable format: each key's number is a hash of its name, names and
 * numbers convert both ways, and settings may use either. The later tests read JSON into KeyHolder
 * through the engine's reflection and compare the result, the log and the context's counts.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/localization/LocalizationKey.h"
#include "support/Harness.h"

namespace morvella {
namespace {

TEST(LocalizationKey, ValuesAreTheSignedFnv1aHashesOfTheNames) {
    EXPECT_EQ(static_cast<std::int32_t>(LocalizationKey::LANGUAGE_NAME), 1418902119);
    EXPECT_EQ(static_cast<std::int32_t>(LocalizationKey::BUTTON_OK), -821649444);
    EXPECT_EQ(static_cast<std::int32_t>(LocalizationKey::EMPTY), 256320846);
    // The empty name leaves the hash at FNV-1a's 32-bit start value, which as a signed number is
    // 2166136261 - 4294967296 = -2128831035.
    EXPECT_EQ(LocalizationKeyHash(""), static_cast<std::int32_t>(2166136261u));
}

TEST(LocalizationKey, EveryNameRoundTripsAndNamesAreUnique) {
    std::set<std::string_view> names;
    for (const auto& entry : AllLocalizationKeys()) {
        names.insert(entry.name);
        EXPECT_EQ(LocalizationKeyName(entry.key), entry.name);
        EXPECT_EQ(TryParseLocalizationKey(entry.name), entry.key);
    }
    EXPECT_EQ(AllLocalizationKeys().size(), 410u);
    // A set drops duplicates, so equal counts prove the names unique. Adding or removing a key
    // means changing both numbers.
    EXPECT_EQ(names.size(), 410u);
    EXPECT_EQ(AllLocalizationKeys().front().name, "LANGUAGE_ID");
    EXPECT_EQ(AllLocalizationKeys().back().name, "MENU_STATISTICS");
}

TEST(LocalizationKey, UnknownNamesAndValuesAreNotKeys) {
    EXPECT_FALSE(TryParseLocalizationKey("BUTTON_OKAY"));
    EXPECT_FALSE(TryParseLocalizationKey(""));
    EXPECT_EQ(LocalizationKeyName(static_cast<LocalizationKey>(4)), "");
    // The label falls back to the number where the name is empty, so messages can still identify
    // an unknown key.
    EXPECT_EQ(LocalizationKeyLabel(static_cast<LocalizationKey>(-77)), "-77");
    EXPECT_EQ(LocalizationKeyLabel(LocalizationKey::BUTTON_OK), "BUTTON_OK");
}

// A minimal settings object with a single key and a list, to cover both paths of reading; key
// starts at 0.
struct KeyHolder {
    LocalizationKey key{};
    std::vector<LocalizationKey> keys;
    void Reflect(engine::Reflector& r) { r("key", key)("keys", keys); }
};

TEST(LocalizationKey, SettingsNameKeysByNameOrNumberAndReportUnknownNames) {
    testing::LogCapture log;
    KeyHolder holder;
    engine::ReadContext context("settings/Keys.json");
    EXPECT_TRUE(engine::ReadFields(
        nlohmann::json::parse(R"({"key": "BUTTON_OK", "keys": [-821649444, "EMPTY"]})"), holder, context));
    EXPECT_EQ(holder.key, LocalizationKey::BUTTON_OK);
    EXPECT_EQ(holder.keys,
              (std::vector<LocalizationKey>{LocalizationKey::BUTTON_OK, LocalizationKey::EMPTY}));
    EXPECT_EQ(engine::WriteFields(holder)["key"], -821649444) << "written as the number";

    // The same holder is read into again, so BUTTON_OK is left from the first read.
    EXPECT_FALSE(engine::ReadFields(nlohmann::json::parse(R"({"key": "BUTTON_OKAY"})"), holder, context));
    EXPECT_EQ(holder.key, LocalizationKey::BUTTON_OK) << "a bad value keeps what was there";
    EXPECT_TRUE(log.Contains("settings/Keys.json: key: unknown text key 'BUTTON_OKAY'"));
}

// Two grades of bad input: a value of the wrong type or range makes ReadFields return false, while
// a well-formed number that matches no key only warns and the read succeeds.
TEST(LocalizationKey, NumbersThatAreNoKeyAreMalformedOrAWarningAndTheDefaultStands) {
    struct Row {
        const char* json;
        const char* message;  // the log line's end
        bool malformed;       // else a warning
    };
    const Row rows[] = {
        {R"({"key": 99999999999})", "key: number out of range", true},
        {R"({"key": -99999999999})", "key: number out of range", true},
        {R"({"key": 1.5})", "key: expected a text key's name or number, not a fraction", true},
        {R"({"key": true})", "key: expected a text key's name or number, not boolean", true},
        {R"({"key": null})", "key: expected a text key's name or number, not null", true},
        {R"({"key": [1]})", "key: expected a text key's name or number, not array", true},
        {R"({"key": 12345})", "key: no text key has the number 12345; the default stands", false},
        {R"({"keys": [-821649444, 7]})", "keys.1: no text key has the number 7", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        testing::LogCapture log;
        KeyHolder holder;
        // A value other than the initial 0, so that a reset would show. It also stands in the
        // "keys" row, whose JSON doesn't mention the field.
        holder.key = LocalizationKey::BUTTON_NO;
        engine::ReadContext context("settings/Keys.json");
        EXPECT_EQ(engine::ReadFields(nlohmann::json::parse(row.json), holder, context), !row.malformed);
        EXPECT_EQ(holder.key, LocalizationKey::BUTTON_NO);
        // Each row gives exactly one report, whether error or warning.
        EXPECT_EQ(context.errorCount() + context.warningCount(), 1);
        EXPECT_EQ(log.Count(std::string("settings/Keys.json: ") + row.message), 1);
    }
    KeyHolder none;
    engine::ReadContext context("settings/Keys.json");
    // Zero is the value of an unset key, so it is accepted silently, unlike 12345 above.
    EXPECT_TRUE(engine::ReadFields(nlohmann::json::parse(R"({"key": 0})"), none, context));
    EXPECT_EQ(context.warningCount(), 0) << "0 is no key, and taken";
}

}  // namespace
}  // namespace morvella
