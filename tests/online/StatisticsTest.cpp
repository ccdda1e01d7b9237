/*
 * Covers the rules around statistics that need no backend: how a leaderboard position maps to a
 * tier and back, how tier tables are checked when they are read, how local counters grow and are
 * saved, and how the settings list decides which counters exist. The tier tests share one small
 * table. The counter tests build a settings list by hand first and then repeat the setup with the
 * game's installed settings.
 */
#include <gtest/gtest.h>

#include "core/settings/MVGameSettings.h"
#include "core/stats/LocalStatDataList.h"
#include "core/stats/MVStatisticsHelper.h"
#include "core/stats/StatSettingsList.h"
#include "online/RankTier.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Each row is a starting offset and a step: steps of 1 from position 0, of 5 from 10 and of 25
// from 50.
const StatNotificationSettings::Table kTable = {{0, 1}, {10, 5}, {50, 25}};

TEST(RankTier, PositionsToTiersAndBounds) {
    struct Case {
        std::int32_t position;
        RankTier tier;
        std::int32_t bound;
    };
    // A tier is the row and the number of whole steps into it, and its bound is where the next
    // step begins. Position 49 is in row 1 with (49 - 10) / 5 = 7, so the bound is 10 + 8 * 5 =
    // 50. For the largest position the bound would be 50 + 85899344 * 25 = 2147483650, which is
    // past 32 bits and is held at 2147483647.
    const Case cases[] = {
        {0, {0, 0}, 1},
        {8, {0, 8}, 9},
        {9, {0, 9}, 10},
        {10, {1, 0}, 15},
        {14, {1, 0}, 15},
        {15, {1, 1}, 20},
        {49, {1, 7}, 50},
        {50, {2, 0}, 75},
        {74, {2, 0}, 75},
        {1000, {2, 38}, 1025},
        {2147483647, {2, 85899343}, 2147483647},
    };
    for (const Case& c : cases) {
        RankTier tier = RankTier::FromPosition(c.position, kTable);
        EXPECT_EQ(tier, c.tier) << c.position;
        EXPECT_EQ(RankTier::ToPosition(tier, kTable), c.bound) << c.position;
    }
    EXPECT_EQ(RankTier::ToPosition({7, 0}, kTable), 2147483647) << "a row outside the table";
    EXPECT_EQ(RankTier::FromPosition(3, {}), RankTier{}) << "an empty table";
}

TEST(StatNotificationSettings, TablesAreCheckedWhenRead) {
    struct Case {
        const char* name;
        StatNotificationSettings::Table table;
        const char* fault;
    };
    // Validate returns the fault as text, empty for a good table, and counts rows from 0.
    const Case cases[] = {
        {"good", kTable, ""},
        {"one row", {{0, 1}}, "a tier table needs at least two rows"},
        {"no rows", {}, "a tier table needs at least two rows"},
        {"first offset above 0", {{1, 1}, {10, 5}}, "the first tier must start at offset 0"},
        {"step 0", {{0, 1}, {10, 0}}, "row 1 has a step below 1"},
        {"negative step", {{0, -2}, {10, 5}}, "row 0 has a step below 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatNotificationSettings::Validate(c.table), c.fault) << c.name;

    testing::LogCapture log;
    StatNotificationSettings settings;
    engine::ReadContext context("online/Tiers.json");
    // The two tables are judged separately: the first has two rows and is kept, while the second
    // has only one and is replaced by the built-in table of three, with a warning that names the
    // field.
    settings.Read(
        nlohmann::json::parse(R"({"_uniqueRankTierSettings": [{"_rankOffset": 0, "_notificationStep": 2},
        {"_rankOffset": 20, "_notificationStep": 10}], "_stageRankTierSettings": [{"_rankOffset": 0, "_notificationStep": 1}]})"),
        context);
    EXPECT_EQ(settings.uniqueRankTierSettings()[1]._rankOffset, 20);
    EXPECT_EQ(settings.stageRankTierSettings().size(), 3u) << "the built-in table";
    EXPECT_EQ(
        log.Count("online/Tiers.json: _stageRankTierSettings: a tier table needs at least two rows; the "
                  "built-in tier table is used"),
        1);
}

TEST(LocalStatDataList, OneCounterPerStatisticSavedUnderItsFieldNames) {
    LocalStatDataList counters;
    // Adding a type a second time changes nothing, so 4 + 3 gives 7. An amount for a type without
    // a counter is dropped and creates none. 2147483640 + 100 would overflow, so that counter
    // stops at the 32-bit maximum.
    counters.AddStatType(StatType::HoopsCleared, 4);
    counters.AddStatType(StatType::HoopsCleared, 9);
    counters.AddValue(StatType::HoopsCleared, 3);
    counters.AddValue(StatType::WigsFlipped, 3);
    counters.AddStatType(StatType::PeopleConnected, 2147483640);
    counters.AddValue(StatType::PeopleConnected, 100);
    ASSERT_EQ(counters.GetAll().size(), 2u);
    EXPECT_EQ(counters.Get(StatType::HoopsCleared)->value, 7) << "the first value stays, the amount is added";
    EXPECT_EQ(counters.Get(StatType::WigsFlipped), nullptr);
    EXPECT_EQ(counters.Get(StatType::PeopleConnected)->value, 2147483647) << "a counter never wraps";
    // Types are saved as their enum numbers, so renumbering StatType would attach existing saves
    // to the wrong statistics.
    EXPECT_EQ(nlohmann::json(engine::WriteFields(counters)),
              nlohmann::json::parse(
                  R"({"_list": [{"statType": 3, "value": 7}, {"statType": 0, "value": 2147483647}]})"));

    LocalStatDataList read;
    engine::ReadContext context("save");
    engine::ReadFields(nlohmann::json::parse(R"({"_list": [{"statType": 12, "value": 5}]})"), read, context);
    EXPECT_EQ(read.Get(StatType::WigsFlipped)->value, 5);
}

class StatisticsHelperTest : public ::testing::Test {
protected:
    // Registers a settings object as an asset and appends a reference to it to the list. The path
    // uses the current list length, "test/stats/0" and then "test/stats/1", so entries do not
    // overwrite each other.
    std::shared_ptr<StatSettings> Stat(StatType type, bool enabled, std::string name) {
        auto s = std::make_shared<StatSettings>();
        s->statType = type;
        s->enabled = enabled;
        s->playFabStatName = std::move(name);
        const std::string path = "test/stats/" + std::to_string(list->list().Count());
        engine::Assets::Put(path, s);
        ReorderableObjectList::Item item;
        item.value = engine::AssetRef(path);
        list->list().items.push_back(item);
        return s;
    }
    // Declared before the list, so it is built first and destroyed last.
    testing::Harness harness;
    std::shared_ptr<StatSettingsList> list = std::make_shared<StatSettingsList>();
};

TEST_F(StatisticsHelperTest, InitialisingTheCountersTouchesOnlyEnabledStatisticsWithoutCounters) {
    Stat(StatType::PeopleConnected, true, "Ranking_1");
    Stat(StatType::HoopsCleared, false, "Ranking_3");
    Stat(StatType::PeopleConnected, true, "Ranking_1b");  // a duplicate gets no second counter
    Stat(StatType::WigsFlipped, true, "Ranking_3");

    LocalStatDataList counters;
    counters.AddStatType(StatType::WigsFlipped, 8);
    // Existing counters stay in front with their values, and new ones are appended at 0. The
    // disabled HoopsCleared gets none, and the second PeopleConnected finds the counter made for
    // the first.
    MVStatisticsHelper::InitilaizeSaveData(&counters, list.get());
    std::vector<LocalStatData> all = counters.GetAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].statType, StatType::WigsFlipped);
    EXPECT_EQ(all[0].value, 8) << "an existing counter keeps its value";
    EXPECT_EQ(all[1].statType, StatType::PeopleConnected);
    EXPECT_EQ(all[1].value, 0);
    // Null counters must be accepted without a crash.
    MVStatisticsHelper::InitilaizeSaveData(nullptr, list.get());

    EXPECT_EQ(list->GetStatNames(true), (std::vector<std::string>{"Ranking_1", "Ranking_1b", "Ranking_3"}));
    EXPECT_EQ(list->GetStatNames(false).size(), 4u);
    // Two entries share this name. With true the disabled one is passed over; with false the first
    // in list order is returned.
    EXPECT_EQ(list->GetStatSettings("Ranking_3", true)->statType, StatType::WigsFlipped) << "the enabled one";
    EXPECT_EQ(list->GetStatSettings("Ranking_3", false)->statType, StatType::HoopsCleared);
    EXPECT_EQ(list->GetStatSettings(StatType::PeopleConnected)->playFabStatName, "Ranking_1");
    EXPECT_EQ(list->GetStatSettings(StatType::CalorieIntake), nullptr);
}

TEST(MVStatisticsHelper, TheInstalledSettingsGiveThirteenCounters) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    // The call below passes no list, so the settings have to be installed as main beforehand.
    MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
    LocalStatDataList counters;
    MVStatisticsHelper::InitilaizeSaveData(&counters);
    EXPECT_EQ(counters.GetAll().size(), 13u);
    std::vector<std::string> names;
    MVStatisticsHelper::CreateStatNameList(&names, true);
    ASSERT_EQ(names.size(), 13u);
    // The first and last names pin the order of the list as well as its length.
    EXPECT_EQ(names.front(), "PeopleConnected");
    EXPECT_EQ(names.back(), "WigsFlipped");
    MVGameSettings::set_main(nullptr);
}

}  // namespace
}  // namespace morvella
