/*
 * Exercises three components, each added to the helper's scene object: one sends named values to
 * the backend, one collects values in memory, and one follows a player's positions. Only the
 * sending test needs the scripted backend, which records requests and answers them by index when
 * told to. The harness is stepped after an answer before the callback's result is checked.
 */
#include <gtest/gtest.h>

#include "online/OnlineTestKit.h"
#include "online/StatisticsStore.h"

namespace morvella::testing {
namespace {

class OlderStatisticsTest : public OnlineTest {};

TEST_F(OlderStatisticsTest, ThrowerSendsOnlyTableNamesUnderTheirLeaderboards) {
    ScriptedBackend& client = Script();
    client.LogIn();
    auto* thrower = helper->sceneObject()->AddComponent<StatisticsThrower>();
    std::vector<bool> results;
    // "Unknown" has no leaderboard and is dropped, while the other names keep their order. The odd
    // spellings are the keys themselves and must match exactly.
    thrower->Throw(
        {{"Total Score", 10}, {"Unknown", 4}, {"THrough Hoop Count", 2}, {"Hitten Sheeps Count", 1}},
        [&](bool ok) { results.push_back(ok); });
    ASSERT_EQ(client.Count("UpdatePlayerStatistics"), 1u);
    EXPECT_EQ(
        client.requests[0].body.dump(),
        R"({"Statistics":[{"StatisticName":"Ranking_1","Value":10},{"StatisticName":"Ranking_7","Value":2},)"
        R"({"StatisticName":"Ranking_5","Value":1}]})");
    client.Reply(0, nlohmann::json::object());
    harness->Step(3);
    // Announced before the failure below logs its error.
    harness->ExpectErrors("UpdatePlayerStatistics failed");
    thrower->Throw({{"Eaten Count", 1}}, [&](bool ok) { results.push_back(ok); });
    client.Fail(1);
    harness->Step(3);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(OlderStatisticsTest, StoreSetsAndAdds) {
    StatisticsStore& store = *helper->sceneObject()->AddComponent<StatisticsStore>();
    // Add sums, 2 + 3 = 5, while Store replaces, so 1 wins over the earlier 7.
    store.Add("a", 2);
    store.Add("a", 3);
    store.Store("b", 7);
    store.Store("b", 1);
    const auto stored = store.GetStored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].value, 5);
    EXPECT_EQ(stored[1].value, 1);
    store.Clear();
    EXPECT_TRUE(store.GetStored().empty());
}

TEST_F(OlderStatisticsTest, LocalPositionsMarkOnlyABetterBest) {
    LocalStatsStore& store = *helper->sceneObject()->AddComponent<LocalStatsStore>();
    store.UpdatePosition("r", 10);
    LocalStatDataForNotification* data = store.GetStatData("r");
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->isUpdatedBestPosition);
    struct Step {
        std::int32_t position;
        bool updated;
        std::int32_t best;
        std::int32_t prev;
    };
    // Lower is better, and an equal position is no improvement. After 10, the 12 leaves the best
    // at 10; 7 then beats it with 12 as the previous position.
    const Step steps[] = {{12, false, 10, 10}, {7, true, 7, 12}, {7, false, 7, 7}, {3, true, 3, 7}};
    for (const Step& s : steps) {
        store.UpdatePosition("r", s.position);
        EXPECT_EQ(data->isUpdatedBestPosition, s.updated) << s.position;
        EXPECT_EQ(data->bestPosition, s.best) << s.position;
        EXPECT_EQ(data->prevPosition, s.prev) << s.position;
        EXPECT_EQ(data->currentPosition, s.position);
    }
    EXPECT_TRUE(data->isCheckedUpdateInRanking);
    // A first position sets the best without counting as an update, so "q" is not listed.
    store.UpdatePosition("q", 1);
    EXPECT_EQ(store.GetUpdatedBestPositionStst(),
              (std::vector<LocalStatDataForNotification*>{store.GetStatData("r")}));
}

}  // namespace
}  // namespace morvella::testing
