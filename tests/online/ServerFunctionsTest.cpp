/*
 * Feeds hand-written JSON replies to two static readers of MVPlayFabHelper and checks both what
 * they return and what they log. The first test runs a table of replies through
 * TryReadNotificationEntry, which fills a statistics record and reports success as a bool. The
 * second converts single leaderboard rows and looks at whether a result came back. No server is
 * involved: the text is parsed in place and handed straight to the reader, while a LogCapture
 * gathers the warnings that a refusal leaves.
 */
#include <gtest/gtest.h>

#include "online/MVPlayFabHelper.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using nlohmann::json;

// "GetNotificationEntryWithAntiCheat" replies as the stage's record reads them.
TEST(ServerFunctions, NotificationEntryReplies) {
    // The three values after ok are compared for accepted replies only, so the zeros in refused
    // rows are filler.
    struct Case {
        const char* name;
        const char* reply;
        bool ok;
        std::int32_t position, iteration;
        bool isEntry;
        const char* warning;  // "" for none
    };
    // The stage's position is Position minus Offset: 12 - 2 = 10 in the first row. An Offset of -1
    // counts as none, so the second row gives 12 and not 13. The subtraction has to fit 32 bits
    // too: -2147483648 - 1 is refused, while 2147483647 - 2147483647 = 0 is accepted. A missing
    // "MyEntry" is refused without a warning, unlike one of the wrong kind.
    const Case cases[] = {
        {"the example",
         R"({"ErrorCode": 0, "MyEntry": {"Position": 12}, "HasStatistics": true, "Version": 3, "Offset": 2})",
         true, 10, 3, true, ""},
        {"offset -1",
         R"({"ErrorCode": 0, "MyEntry": {"Position": 12}, "HasStatistics": true, "Version": 3, "Offset": -1})",
         true, 12, 3, true, ""},
        {"no offset", R"({"ErrorCode": 0, "MyEntry": {"Position": 12}, "HasStatistics": true, "Version": 3})",
         true, 12, 3, true, ""},
        {"missing keys read as 0 and false", R"({"MyEntry": {}})", true, 0, 0, false, ""},
        {"a function error", R"({"ErrorCode": 7, "Error": "stat missing", "MyEntry": {"Position": 1}})",
         false, 0, 0, false, "GetNotificationEntryWithAntiCheat failed: stat missing"},
        {"no entry", R"({"ErrorCode": 0, "HasStatistics": false})", false, 0, 0, false, ""},
        {"no object", R"([1, 2])", false, 0, 0, false, "no result object"},
        {"null result", R"(null)", false, 0, 0, false, "no result object"},
        {"entry not an object", R"({"ErrorCode": 0, "MyEntry": 4})", false, 0, 0, false,
         "\"MyEntry\" is not an object"},
        {"flag of the wrong kind", R"({"ErrorCode": 0, "MyEntry": {}, "HasStatistics": "yes"})", false, 0, 0,
         false, "\"HasStatistics\" is not true or false"},
        {"a text position", R"({"ErrorCode": 0, "MyEntry": {"Position": "3"}})", false, 0, 0, false,
         "\"Position\" is not a 32-bit integer"},
        {"a fraction", R"({"ErrorCode": 0, "MyEntry": {"Position": 2.5}})", false, 0, 0, false,
         "\"Position\" is not a 32-bit integer"},
        {"past 32 bits", R"({"ErrorCode": 0, "MyEntry": {"Position": 2147483648}})", false, 0, 0, false,
         "\"Position\" is not a 32-bit integer"},
        {"an error code past 32 bits", R"({"ErrorCode": 4294967296, "MyEntry": {}})", false, 0, 0, false,
         "\"ErrorCode\" is not a 32-bit integer"},
        {"position minus offset past 32 bits",
         R"({"ErrorCode": 0, "MyEntry": {"Position": -2147483648}, "Offset": 1})", false, 0, 0, false,
         "does not fit 32 bits"},
        {"the largest offset",
         R"({"ErrorCode": 0, "MyEntry": {"Position": 2147483647}, "Offset": 2147483647})", true, 0, 0, false,
         ""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps one row's warnings out of the next row's count.
        testing::LogCapture log;
        MVPlayFabHelper::PlayerStatisticsInfo info;
        // A value no row expects: the row with missing keys passes only if the reader really
        // writes 0 over it.
        info.position = -99;
        bool ok = MVPlayFabHelper::TryReadNotificationEntry(json::parse(c.reply), "Stage_001", info);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (ok) {
            EXPECT_EQ(info.name, "Stage_001") << c.name;
            EXPECT_EQ(info.position, c.position) << c.name;
            EXPECT_EQ(info.iteration, c.iteration) << c.name;
            EXPECT_EQ(info.isEntry, c.isEntry) << c.name;
            EXPECT_EQ(info.settings, nullptr) << c.name;
        }
        // An empty warning text starts with its terminator, so this is false for the quiet rows,
        // which must then log nothing at warning level or above.
        if (*c.warning) {
            EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 1) << c.name;
            EXPECT_TRUE(log.Contains(c.warning)) << c.name;
        } else {
            EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0) << c.name;
        }
    }
}

TEST(ServerFunctions, EntryObjectsFillMissingKeysAndRefuseWrongKinds) {
    testing::LogCapture log;
    auto entry = MVPlayFabHelper::JsonObjectToPlayerLeaderboardEntry(
        json::parse(R"({"PlayFabId": "A1", "StatValue": 420, "Position": 3})"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->PlayFabId, "A1");
    EXPECT_EQ(entry->DisplayName, "") << "no DisplayName";
    EXPECT_EQ(entry->StatValue, 420);
    EXPECT_EQ(entry->Position, 3);
    // Counted before the two refusals below, because the same capture also receives their
    // warnings.
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);

    // 1e12 lies far past the 32-bit range, and the next line gives a number where text belongs.
    // Each refusal yields an empty result and one log line, hence the count of 2.
    EXPECT_FALSE(MVPlayFabHelper::JsonObjectToPlayerLeaderboardEntry(json::parse(R"({"StatValue": 1e12})")));
    EXPECT_FALSE(MVPlayFabHelper::JsonObjectToPlayerLeaderboardEntry(json::parse(R"({"DisplayName": 5})")));
    EXPECT_EQ(log.Count("A leaderboard entry of a server function is left out"), 2);
}

}  // namespace
}  // namespace morvella
