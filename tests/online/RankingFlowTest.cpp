// The leaderboards on the game's own scenes: "GlobalScene" and "Map" with their real forms, the
// embedded backend holding a few invented players made through its ordinary calls, the list
// opened, a category picked, its board and own row seen and both closed, and a rank-up notice
// shown and confirmed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/save/SaveDataStream.h"
#include "map/MapSceneFormProvider.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/MVPlayFabHelper.h"
#include "online/backend/BackendClient.h"
#include "support/Harness.h"
#include "ui/forms/GeneralFormProvider.h"

namespace morvella::testing {
namespace {

// False for a missing form or root. The hierarchy state is used, so a form under an inactive
// parent counts as hidden too.
bool IsShowing(const BaseAnimationForm* form) {
    return form && form->root() && form->root()->activeInHierarchy();
}

// Writes a picture only when the environment variable names a folder; otherwise the test runs the
// same without files.
void Picture(Harness& harness, const char* name) {
    if (const char* folder = std::getenv("MORVELLA_TEST_PICTURES"))
        harness.SavePicture(std::filesystem::path(folder) / name);
}

// Prepares the accounts before the store reads its positions, and the store before the map scene
// is loaded, so the forms open on data that is already complete.
class RankingFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.Load("GlobalScene");
        harness.Step(2);
        // Invented players, each through the backend's own calls.
        const struct {
            const char* id;
            const char* name;
            int value;
        } players[] = {{"010101-a", "桜子", 900},
                       {"010101-b", "Rook", 800},
                       {"010101-c", "<b>Bold</b>", 800},
                       {"010101-d", "Wanderer10", 300}};
        for (const auto& p : players) Invent(p.id, p.name, p.value);
        Save()->set_playerID("010101-me");
        Save()->set_playerName("Kaito");
        // The own player comes last on purpose of order: each Invent logs in anew, so the session
        // and playFabId are left on this account, and the next line saves that id.
        Invent("010101-me", "Kaito", 500);
        Save()->set_playFabID(playFabId);
        BaseNotificationStatDataStore* store = BaseNotificationStatDataStore::instance();
        ASSERT_NE(store, nullptr);
        const engine::RoutineHandle filled = store->StartRoutine(store->InitializeStats());
        // The store has to finish within 60 frames; the map is loaded only after that.
        ASSERT_TRUE(harness.StepUntil([&] { return !filled.IsRunning(); }, 60));
        // Additive, so the global scene with its services and general forms stays loaded beside
        // the map.
        harness.Load("Map", engine::LoadSceneMode::Additive);
        harness.Step(3);
    }
    static std::shared_ptr<PlayerSaveData> Save() { return SaveDataStream::TryGetOrLoadPlayerSaveData(); }
    /// Logs in as `id` (creating the account), names it and sets its first statistic.
    void Invent(const char* id, const char* name, int value) {
        backend::BackendClient& client = MVPlayFabHelper::Client();
        // Counts successful callbacks: 1 after the login, 3 after the name and the statistic. The
        // error callbacks do nothing, so a failure shows as a count that is never reached.
        int done = 0;
        client.LoginWithCustomID(
            {id, true},
            [&](const backend::LoginResult& r) {
                playFabId = r.PlayFabId;
                ++done;
            },
            [](const auto&) {});
        // The login must be through before the next two calls, because they write to the account
        // that is logged in.
        ASSERT_TRUE(harness.StepUntil([&] { return done == 1; }, 10));
        client.UpdateUserTitleDisplayName(
            {name}, [&](const auto&) { ++done; }, [](const auto&) {});
        backend::UpdatePlayerStatisticsRequest stats;
        // This is the statistic behind the first column of the list, which the test opens.
        stats.Statistics.push_back({"PeopleConnected", value});
        client.UpdatePlayerStatistics(
            stats, [&](const auto&) { ++done; }, [](const auto&) {});
        ASSERT_TRUE(harness.StepUntil([&] { return done == 3; }, 10));
    }

    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}};
    std::string playFabId;
};

TEST_F(RankingFlowTest, TheListOpensACategoryBoardWithTheOwnRowAndANoticeIsConfirmed) {
    MapSceneFormProvider* map = MapSceneFormProvider::instance();
    ASSERT_NE(map, nullptr);
    RankingColumnForm* list = map->rankingColumnForm();
    UniqueRankingForm* board = map->uniqueRankingForm();
    ASSERT_TRUE(list && board && map->stageRankingForm() && map->rankingValueForm());
    ASSERT_GE(list->columns().size(), 10u) << "one column per enabled statistic";

    // The handle covers the whole visit to the list, including the board opened from it, and is
    // used below to see both leave.
    const engine::RoutineHandle shown = list->ShowOnSelf();
    ASSERT_TRUE(harness.StepUntil([&] { return list->isShowing(); }, 90));
    harness.Step(20);
    Picture(harness, "ranking-categories.png");

    list->columns()[0].column->Click();
    ASSERT_TRUE(harness.StepUntil([&] { return board->isShowing(); }, 120));
    harness.Step(30);
    Picture(harness, "ranking-board.png");
    std::vector<std::string> names;
    // Rows can be empty or switched off, so only active ones count as shown.
    for (const auto& row : board->rankingItems())
        if (row && row->sceneObject()->activeSelf()) names.push_back(row->nameLabel()->text());
    // Highest value first: 900, 800, 800, 500, 300. Of the two at 800, the one invented first
    // stands above. The name with tags must come back as plain characters.
    EXPECT_EQ(names, (std::vector<std::string>{"桜子", "Rook", "<b>Bold</b>", "Kaito", "Wanderer10"}));
    EXPECT_TRUE(board->rankingItems()[3]->background()->sceneObject()->activeSelf())
        << "the own row highlighted";
    // Row index 3 is place 4, as places are shown counted from one.
    EXPECT_EQ(board->yourRankingItem()->positionLabel()->text(), "4");

    board->closeButton()->onClick().Invoke();
    ASSERT_TRUE(harness.StepUntil([&] { return !shown.IsRunning(); }, 180))
        << "the list leaves with the board";
    EXPECT_FALSE(IsShowing(list));
    EXPECT_FALSE(IsShowing(board));

    auto* provider = GeneralFormProvider::instance();
    ASSERT_NE(provider, nullptr);
    NotificationUpForm* notice = provider->GetNotificationUpForm();
    ASSERT_NE(notice, nullptr);
    // The notice is filled by hand rather than from the store, and before it is shown.
    notice->SetStatSettings(list->columns()[0].settings);
    notice->SetInfo(NotificationStatData::NotificationType::Update, 11, 4);
    const engine::RoutineHandle told = notice->ShowOnSelf();
    // The form has to be waiting for its button before the click below can confirm it; the click
    // then ends the routine.
    ASSERT_TRUE(harness.StepUntil([&] { return notice->isWaiting(); }, 90));
    harness.Step(20);
    Picture(harness, "ranking-notice.png");
    EXPECT_EQ(notice->ticketParent()->childCount(), 1);
    notice->button()->onClick().Invoke();
    EXPECT_TRUE(harness.StepUntil([&] { return !told.IsRunning(); }, 120));
}

}  // namespace
}  // namespace morvella::testing
