// The leaderboards' development scene on the game's own content and the embedded backend,
// clicked as a player would: the category list, a category's board with the own row, the
// stage board, and a stage notice confirmed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "devtools/RankingDev.h"
#include "engine/scene/Objects.h"
#include "engine/ui/RectTransform.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"
#include "support/ScreenClicks.h"
#include "ui/forms/GeneralFormProvider.h"
#include "ui/forms/UniqueRankingForm.h"

namespace morvella::testing {
namespace {

// A missing object and an object without a Button both give null, so the caller can assert on the
// result before using it.
engine::Button* ButtonNamed(const char* name) {
    engine::SceneObject* object = engine::FindObject(name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

// Empty slots and inactive rows are skipped, so the result is the list of names on show, in row
// order.
std::vector<std::string> Names(const BaseRankingForm& form) {
    std::vector<std::string> names;
    for (const auto& row : form.rankingItems())
        if (row && row->sceneObject()->activeSelf()) names.push_back(row->nameLabel()->text());
    return names;
}

// Without the environment variable this does nothing. The pictures are for looking at and no
// expectation depends on them.
void Picture(Harness& harness, const char* name) {
    if (const char* folder = std::getenv("MORVELLA_TEST_PICTURES"))
        harness.SavePicture(std::filesystem::path(folder) / name);
}

TEST(RankingDevTest, TheButtonsOpenTheBoardsAndTheNotices) {
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true});
    // The hook is installed before the load so that it's in place when the scene comes up.
    SceneBooter::InstallBootHook();
    harness.Load("RankingDev");
    RankingDev* dev = nullptr;
    // The lambda stores what it finds in `dev`. The object may not exist during the first frames,
    // so null counts as not ready yet.
    ASSERT_TRUE(harness.StepUntil(
        [&] {
            dev = engine::FindFirstObjectOfType<RankingDev>();
            return dev && dev->isReady();
        },
        600));
    harness.Step(30);

    auto* list = engine::FindFirstObjectOfType<RankingColumnForm>();
    auto* board = engine::FindFirstObjectOfType<UniqueRankingForm>();
    auto* stage = engine::FindFirstObjectOfType<StageRankingForm>();
    ASSERT_TRUE(list && board && stage);
    ASSERT_NE(ButtonNamed("Categories"), nullptr);
    Click(harness, *ButtonNamed("Categories"));
    ASSERT_TRUE(harness.StepUntil([&] { return list->isShowing(); }, 90));
    harness.Step(20);
    // The badge is read before the category is clicked, while its board is still unopened.
    EXPECT_TRUE(list->columns()[0].column->updateNotification()->activeSelf())
        << "the badge of a rise unseen";
    Click(harness, *list->columns()[0].column);
    ASSERT_TRUE(harness.StepUntil([&] { return board->isShowing(); }, 120));
    harness.Step(30);
    Picture(harness, "ranking-dev-board.png");
    // The third name keeps its tags as plain characters in the label's text. DevPlayer is fourth
    // here, which has to agree with the position "4" in the own row below.
    EXPECT_EQ(Names(*board),
              (std::vector<std::string>{"さくら桜子", "Rook", "<i>Mark</i>", "DevPlayer", "Wanderer10"}));
    EXPECT_EQ(board->yourRankingItem()->positionLabel()->text(), "4");
    Click(harness, *board->closeButton());
    // The list is waited for as well, although its own close button isn't clicked: closing the
    // board has to end both forms before the next button is pressed.
    ASSERT_TRUE(harness.StepUntil([&] { return !list->isInProgress() && !board->isInProgress(); }, 180));

    Click(harness, *ButtonNamed("Stage board"));
    ASSERT_TRUE(harness.StepUntil([&] { return stage->isShowing(); }, 120));
    harness.Step(30);
    EXPECT_EQ(Names(*stage),
              (std::vector<std::string>{"さくら桜子", "Rook", "<i>Mark</i>", "DevPlayer", "Wanderer10"}));
    EXPECT_EQ(stage->yourRankingItem()->positionLabel()->text(), "4");
    Click(harness, *stage->closeButton());
    ASSERT_TRUE(harness.StepUntil([&] { return !stage->isInProgress(); }, 120));

    // The notice form is fetched before the click so that the wait below has something to poll.
    NotificationUpForm* notice = GeneralFormProvider::instance()->GetStageRankNotificationForm();
    Click(harness, *ButtonNamed("Stage notice"));
    ASSERT_TRUE(harness.StepUntil([&] { return notice->isWaiting(); }, 90));
    harness.Step(30);
    Picture(harness, "ranking-dev-stage-notice.png");
    // The stage number is padded to three digits, so stage 1 reads "001".
    EXPECT_EQ(notice->stageNumberLabels().front()->text(), "001");
    Click(harness, *notice->button());
    EXPECT_TRUE(harness.StepUntil([&] { return !notice->isInProgress(); }, 120));

    // Both are static state and would outlast this test's harness, so they are reset for whatever
    // test runs next in the process.
    MVGameSettings::set_main(nullptr);
    MVRuntimeData::Initialize();
}

}  // namespace
}  // namespace morvella::testing
