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
    EXPECT_EQ(LocalizationKeyHash(""), static_cast<std::int32_t>(2166136261u));
}

TEST(LocalizationKey, EveryNameRoundTripsAndNamesAreUnique) {
    std::set<std::string_view> names;
    for (const auto& entry : AllLocalizationKeys()) {
        names.insert(entry.name);
        EXPECT_EQ(LocalizationKeyName(entry.key), entry.name);
        EXPECT_EQ(TryParseLocalizationKey(entry.name), entry.key);
    }
    EXPECT_EQ(AllLocalizationKeys().size(), 406u);
    EXPECT_EQ(names.size(), 406u);
    EXPECT_EQ(AllLocalizationKeys().front().name, "LANGUAGE_ID");
    EXPECT_EQ(AllLocalizationKeys().back().name, "SHARE_CONFIRM");
}

TEST(LocalizationKey, UnknownNamesAndValuesAreNotKeys) {
    EXPECT_FALSE(TryParseLocalizationKey("BUTTON_OKAY"));
    EXPECT_FALSE(TryParseLocalizationKey(""));
    EXPECT_EQ(LocalizationKeyName(static_cast<LocalizationKey>(4)), "");
    EXPECT_EQ(LocalizationKeyLabel(static_cast<LocalizationKey>(-77)), "-77");
    EXPECT_EQ(LocalizationKeyLabel(LocalizationKey::BUTTON_OK), "BUTTON_OK");
}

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

    EXPECT_FALSE(engine::ReadFields(nlohmann::json::parse(R"({"key": "BUTTON_OKAY"})"), holder, context));
    EXPECT_EQ(holder.key, LocalizationKey::BUTTON_OK) << "a bad value keeps what was there";
    EXPECT_TRUE(log.Contains("settings/Keys.json: key: unknown text key 'BUTTON_OKAY'"));
}

}  // namespace
}  // namespace morvella
