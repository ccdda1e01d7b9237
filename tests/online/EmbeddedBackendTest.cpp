/*
 * Drives the embedded backend as a client would: send one request, poll until it is answered,
 * check the result. A small wrapper turns the callback interface into plain return values, so each
 * test reads as a sequence of calls. The tests keep their data in backend.json inside a private
 * data folder, and one of them opens that file with a second backend to see what persists. The
 * session belongs to the backend and not to the wrapper, so a request acts for the account that
 * logged in last.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "engine/platform/Files.h"
#include "online/backend/EmbeddedBackend.h"
#include "support/Harness.h"

namespace morvella::backend {
namespace {

/// One player of the embedded backend: sends requests and reads the reply after a poll.
struct Player {
    explicit Player(EmbeddedBackend& backend) : backend(backend) {}
    EmbeddedBackend& backend;
    std::optional<BackendError> error;

    // Sends through a pointer to member, then polls until nothing is pending. The success callback
    // writes to a local variable, so the call must not return while its request is still open; the
    // loop keeps that rule. An empty return means that no result came, and error then holds the
    // reason if the backend gave one. error is cleared first, so it belongs to the latest request.
    template <class Result, class Request, class Method>
    std::optional<Result> Ask(Method method, const Request& request) {
        std::optional<Result> result;
        error.reset();
        (backend.*method)(
            request, [&](const Result& r) { result = r; }, [&](const BackendError& e) { error = e; }, {});
        // A reply has to come from a later Poll. An answer given inside the send would run the
        // callback before the sender has finished its own work.
        EXPECT_FALSE(result || error) << "answered inside the send";
        while (backend.pendingCount() > 0) backend.Poll();
        // Polls once more with nothing pending, so a poll on an empty queue is exercised too.
        backend.Poll();
        return result;
    }
    std::optional<LoginResult> Login(const std::string& id, bool create) {
        return Ask<LoginResult>(&BackendClient::LoginWithCustomID, LoginWithCustomIdRequest{id, create});
    }
    // Drops the result, so a test that expects a failure looks at error afterwards. The value is
    // an amount to add: 4 and then 5 reads back as 9.
    void Add(const std::string& name, std::int32_t value) {
        Ask<UpdatePlayerStatisticsResult>(&BackendClient::UpdatePlayerStatistics,
                                          UpdatePlayerStatisticsRequest{{{name, value}}});
    }
    // Gives a null JSON value when the call itself fails. A refusal by the server function is
    // different: the call succeeds and the returned object carries a nonzero ErrorCode.
    nlohmann::json Function(const std::string& name, nlohmann::ordered_json argument) {
        ExecuteCloudScriptRequest request;
        request.FunctionName = name;
        request.FunctionParameter = std::move(argument);
        auto result = Ask<ExecuteCloudScriptResult>(&BackendClient::ExecuteCloudScript, request);
        return result ? result->FunctionResult : nlohmann::json();
    }
    // A count of 1 leaves just the row of the player who asks.
    std::optional<GetLeaderboardResult> Around(const std::string& name) {
        return Ask<GetLeaderboardResult>(&BackendClient::GetLeaderboardAroundPlayer,
                                         GetLeaderboardAroundPlayerRequest{name, 1});
    }
};

class EmbeddedBackendTest : public ::testing::Test {
protected:
    // Must stay above file, whose initializer calls harness.dataFolder(): members are initialized
    // in the order of their declaration.
    testing::Harness harness{{.privateDataFolder = true}};
    std::filesystem::path file = harness.dataFolder() / "backend.json";
};

TEST_F(EmbeddedBackendTest, AccountsNamesAndStatisticsOutliveTheProcessInAnOwnerOnlyFile) {
    std::string playFabId;
    {
        // The inner block ends this backend before the file is examined and reopened. What the
        // second backend knows can then only come from the disk; playFabId is declared outside to
        // be compared with it.
        EmbeddedBackend backend(file);
        Player player{backend};
        EXPECT_FALSE(player.Login("111111-a", false)) << "an unknown id without CreateAccount";
        ASSERT_TRUE(player.error);
        EXPECT_EQ(player.error->error, "AccountNotFound");
        EXPECT_EQ(player.error->errorCode, 1001);

        auto created = player.Login("111111-a", true);
        ASSERT_TRUE(created);
        EXPECT_TRUE(created->NewlyCreated);
        playFabId = created->PlayFabId;
        EXPECT_TRUE(backend.IsClientLoggedIn());
        auto renamed = player.Ask<UpdateUserTitleDisplayNameResult>(
            &BackendClient::UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest{"Kaito"});
        ASSERT_TRUE(renamed);
        // The backend appends a suffix of fixed length, so the reply is checked by its first five
        // characters and its total size instead of as a whole.
        EXPECT_EQ(renamed->DisplayName.substr(0, 5), "Kaito");
        EXPECT_EQ(renamed->DisplayName.size(), 5u + EmbeddedBackend::kSuffixLength)
            << "the suffix the lists cut";
        player.Add("HoopsCleared", 4);
        player.Add("HoopsCleared", 5);
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps the nine permission bits. 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    EmbeddedBackend again(file);
    Player player{again};
    EXPECT_FALSE(again.IsClientLoggedIn()) << "the session lives in memory only";
    auto login = player.Login("111111-a", false);
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->NewlyCreated);
    EXPECT_EQ(login->PlayFabId, playFabId);
    auto stats = player.Ask<GetPlayerStatisticsResult>(&BackendClient::GetPlayerStatistics,
                                                       GetPlayerStatisticsRequest{{"HoopsCleared", "Never"}});
    ASSERT_TRUE(stats);
    // Two names are asked for and one entry comes back: a statistic that was not written is left
    // out instead of being reported as 0.
    ASSERT_EQ(stats->Statistics.size(), 1u);
    EXPECT_EQ(stats->Statistics[0].Value, 9) << "statistics add up";
}

TEST_F(EmbeddedBackendTest, PositionsVersionsAndTheServerFunctions) {
    EmbeddedBackend backend(file);
    Player player{backend};
    std::vector<std::string> ids;
    // Three players; b scores most, then a, then c.
    using Row = std::tuple<const char*, int, int>;
    for (auto [id, hoops, score] : {Row{"a", 5, 300}, Row{"b", 9, 500}, Row{"c", 1, 100}}) {
        // Ends the session of the previous player before the next login. After the loop c stays
        // logged in, so the requests further down act for c, and ids holds a, b and c at 0, 1 and
        // 2.
        backend.ForgetAllCredentials();
        ids.push_back(player.Login(id, true)->PlayFabId);
        player.Add("HoopsCleared", hoops);
        EXPECT_EQ(
            player.Function("UploadScoreWithAntiCheat", {{"StatisticName", "Stage_001"}, {"Value", score}}),
            (nlohmann::json{{"ErrorCode", 0}}));
    }
    // c again, with a lower score: the stage keeps the best.
    player.Function("UploadScoreWithAntiCheat", {{"StatisticName", "Stage_001"}, {"Value", 50}});
    auto around = player.Around("HoopsCleared");
    ASSERT_TRUE(around && around->Leaderboard.size() == 1);
    // Positions count from 0: with the values 9, 5 and 1, b stands at 0, a at 1 and c at 2.
    EXPECT_EQ(around->Leaderboard[0].Position, 2);
    EXPECT_EQ(around->Leaderboard[0].StatValue, 1);

    auto none = player.Around("WigsFlipped");
    ASSERT_TRUE(none && none->Leaderboard.size() == 1);
    EXPECT_EQ(none->Leaderboard[0].Position, 0) << "a player without the statistic stands at 0";
    EXPECT_EQ(none->Leaderboard[0].PlayFabId, ids[2]);

    auto top = player.Ask<GetLeaderboardResult>(&BackendClient::GetLeaderboard,
                                                GetLeaderboardRequest{"Stage_001", 0, 10});
    ASSERT_TRUE(top && top->Leaderboard.size() == 3);
    EXPECT_EQ(top->Leaderboard[0].PlayFabId, ids[1]);
    // c sent 100 and later 50, and 100 remains. HoopsCleared, written as a plain statistic, adds
    // up instead.
    EXPECT_EQ(top->Leaderboard[2].StatValue, 100);

    // b cheated: left out of the anti-cheat lists, and counted in c's offset.
    backend.MarkCheater(ids[1]);
    nlohmann::json entry =
        player.Function("GetNotificationEntryWithAntiCheat", {{"StatisticName", "Stage_001"}});
    // Marking b does not move c on the full board: 500 and 300 are still ahead, hence position 2.
    // Offset counts the one marked player ahead, and 2 - 1 = 1 is c's place among the players
    // left.
    EXPECT_EQ(entry["MyEntry"]["Position"], 2);
    EXPECT_EQ(entry["Offset"], 1);
    EXPECT_EQ(entry["HasStatistics"], true);
    nlohmann::json board = player.Function("GetLeaderboardWithAntiCheat", {{"StartPosition", 0},
                                                                           {"MaxResultsCount", 100},
                                                                           {"StatisticName", "Stage_001"},
                                                                           {"RequestMyEntry", true}});
    // Three players have a score on this stage. Without b, a moves up to the first row and c
    // follows.
    ASSERT_EQ(board["Leaderboard"].size(), 2u);
    EXPECT_EQ(board["Leaderboard"][0]["PlayFabId"], ids[0]);
    EXPECT_TRUE(board.contains("MyEntry"));
    // A negative score is refused inside the function, so the refusal is read from the result and
    // not from player.error.
    EXPECT_EQ(player.Function("UploadScoreWithAntiCheat",
                              {{"StatisticName", "Stage_001"}, {"Value", -5}})["ErrorCode"],
              1);

    backend.ResetStatistic("HoopsCleared");
    auto reset = player.Around("HoopsCleared");
    ASSERT_TRUE(reset);
    // One reset brings the version to 1. c stood at 2 before and stands at 0 now, because the old
    // values no longer rank.
    EXPECT_EQ(reset->Version, 1);
    EXPECT_EQ(reset->Leaderboard[0].Position, 0) << "every value starts again";
    // Nobody has uploaded to this stage. The function still answers with an object, and
    // HasStatistics tells a missing score from a real one.
    EXPECT_EQ(player.Function("GetNotificationEntryWithAntiCheat",
                              {{"StatisticName", "Stage_009"}})["HasStatistics"],
              false);
}

// The forms that leave things to the backend: a login that makes no account, statistics
// without names, a board around the player without a count (the default of 10).
TEST_F(EmbeddedBackendTest, RequestsThatNameNothingTakeTheBackendsDefaults) {
    EmbeddedBackend backend(file);
    Player player(backend);
    EXPECT_FALSE(player.Login("never-made", false));
    ASSERT_TRUE(player.error);
    EXPECT_EQ(player.error->error, "AccountNotFound");
    EXPECT_FALSE(player.Login("never-made", false)) << "a refused login makes no account";

    // Twelve other accounts get the values 100 to 111, so the 5 that "me" adds later ranks below
    // them all.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(player.Login("other-" + std::to_string(i), true));
        player.Add("Test_1", 100 + i);
    }
    ASSERT_TRUE(player.Login("me", true));
    // The same request without names is made twice: it gives nothing for a new account, and both
    // entries once two statistics are written.
    auto none = player.Ask<GetPlayerStatisticsResult>(&BackendClient::GetPlayerStatistics,
                                                      GetPlayerStatisticsRequest{});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->Statistics.empty());
    player.Add("Test_1", 5);
    player.Add("Other", 7);
    auto all = player.Ask<GetPlayerStatisticsResult>(&BackendClient::GetPlayerStatistics,
                                                     GetPlayerStatisticsRequest{});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Statistics.size(), 2u);

    auto around = player.Ask<GetLeaderboardResult>(&BackendClient::GetLeaderboardAroundPlayer,
                                                   GetLeaderboardAroundPlayerRequest{"Test_1", std::nullopt});
    ASSERT_TRUE(around);
    // The board has 13 rows, at positions 0 to 12. A window of 10 centred on the last row would
    // run past the end, so it is moved back and covers 3 to 12.
    EXPECT_EQ(around->Leaderboard.size(), 10u);
    EXPECT_EQ(around->Leaderboard.back().Position, 12) << "the player is last of 13";
}

TEST_F(EmbeddedBackendTest, ADamagedFileIsSetAsideAndAFreshOneBegun) {
    // The text starts as proper JSON and breaks inside the accounts array, so reading fails
    // partway through.
    ASSERT_TRUE(
        engine::Files::TryWriteReplacing(file, std::string_view("{\"version\": 1, \"accounts\": [{]")));
    EmbeddedBackend backend(file);
    Player player{backend};
    EXPECT_FALSE(player.Login("old", false));
    EXPECT_TRUE(harness.log().Contains("set aside as backend.json.damaged"));
    EXPECT_TRUE(std::filesystem::exists(harness.dataFolder() / "backend.json.damaged"));
    EXPECT_TRUE(player.Login("new", true));
    // The new account must be stored under the usual name, beside the copy that was set aside.
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(EmbeddedBackendTest, LatencyAndInjectedFailuresHoldOrFailReplies) {
    EmbeddedBackend backend(file);
    backend.set_latencyPolls(3);
    int polls = 0;
    bool answered = false;
    backend.LoginWithCustomID({"x", true}, [&](const LoginResult&) { answered = true; }, {});
    // With a latency of 3, the first two polls answer nothing and the third delivers the reply.
    // The limit of ten ends the loop if no reply comes.
    while (!answered && polls < 10) {
        backend.Poll();
        ++polls;
    }
    EXPECT_EQ(polls, 3);
    backend.set_latencyPolls(1);
    // An empty optional lets a request through, while an error becomes its reply. Only the
    // statistics update is failed here.
    backend.set_failureInjector(
        [](const std::string& operation, const nlohmann::json&) -> std::optional<BackendError> {
            if (operation != "UpdatePlayerStatistics") return std::nullopt;
            BackendError error;
            error.error = "ServiceUnavailable";
            error.errorCode = 1123;
            return error;
        });
    Player player{backend};
    player.Add("HoopsCleared", 1);
    ASSERT_TRUE(player.error);
    // The injector sets just the error and its code. The operation name at the front is added on
    // the way to the callback.
    EXPECT_EQ(player.error->GenerateErrorReport(),
              "UpdatePlayerStatistics failed: ServiceUnavailable (1123)");
}

}  // namespace
}  // namespace morvella::backend
