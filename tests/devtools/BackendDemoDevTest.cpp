// The backend demos' scene clicked as a developer would: a ranking sent, the board read, the
// test login by mouse; the game's own backend file stays as it was and no custom id is logged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "devtools/PlayFabDemoUtility.h"
#include "devtools/PlayFabLoginTest.h"
#include "devtools/ReceiveMultiStatDemo2.h"
#include "devtools/SendRankingDemo.h"
#include "engine/platform/Files.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "online/backend/EmbeddedBackend.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"
#include "support/ScreenClicks.h"

namespace morvella::testing {
namespace {

// One long run, because each part needs the one before: the score sent by the first click is the
// one the board shows after the second, and the drop-down belongs to that same board.
TEST(BackendDemoDevTest, SendThenReadABoardOnTheDemoBackendOnly) {
    // A private data folder keeps the files written here apart from those of a real installation
    // or another test.
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true});
    const std::string secretId = "31415926";
    // Set before the scene loads, so the login demo finds it whenever it looks; the last argument
    // replaces a value already in the environment.
    setenv(PlayFabLoginTest::kCustomIdVariable, secretId.c_str(), 1);
    // The game's own backend file, which the demos must leave alone.
    const auto gameFile = harness.dataFolder() / backend::EmbeddedBackend::kFileName;
    // Known text, compared again at the end: a demo that wrote to the game's file, even to add an
    // account, would change it.
    ASSERT_TRUE(engine::Files::TryWriteReplacing(gameFile, R"({"accounts":[]})"));
    // Installed before the load, so that the boot work can take part in it.
    SceneBooter::InstallBootHook();
    harness.Load("BackendDemoDev");
    SendRankingDemo* send = nullptr;
    // The single equals sign is meant: the lambda stores the component found and returns it as the
    // condition, so stepping ends as soon as it exists.
    ASSERT_TRUE(harness.StepUntil([&] { return (send = engine::FindFirstObjectOfType<SendRankingDemo>()); }));
    harness.Step(5);

    Click(harness, "BackendDemoDev/SendRanking/Button");
    // Sending runs over several frames, so the test steps until the demo reports that it is done
    // before it looks at the log.
    ASSERT_TRUE(harness.StepUntil([&] { return !send->isSending(); }, 60));
    EXPECT_TRUE(harness.log().Contains("Complete sending."));
    Click(harness, "BackendDemoDev/ReceiveMultiStat2/Button");
    auto* read = engine::FindFirstObjectOfType<ReceiveMultiStatDemo2>();
    ASSERT_TRUE(read);
    ASSERT_TRUE(harness.StepUntil([&] { return !read->isRunning(); }, 60));
    engine::SceneObject* score = engine::FindObject("BackendDemoDev/ReceiveMultiStat2/Score");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->GetComponent<engine::Text>()->text(), "0::1234\n");
    EXPECT_TRUE(harness.log().Contains("Complete!"));
    EXPECT_TRUE(harness.log().Contains("Complete Logged in")) << "the clicks also log the test account in";
    // A picture is saved only when the environment names a folder; an ordinary run writes none.
    if (const char* folder = std::getenv("MORVELLA_TEST_PICTURES"))
        harness.SavePicture(std::filesystem::path(folder) / "BackendDemoDev.png");

    // The board's drop-down opens on its list of statistics and takes a choice from it.
    auto* stats =
        engine::FindObject("BackendDemoDev/ReceiveMultiStat2/Stats")->GetComponent<engine::Dropdown>();
    ASSERT_TRUE(stats);
    Click(harness, "BackendDemoDev/ReceiveMultiStat2/Stats");
    ASSERT_TRUE(stats->isExpanded());
    engine::SceneObject* choice = nullptr;
    int items = 0;
    // The search covers the whole scene, so toggles without a label or not active are passed over,
    // leaving the items of the open list. Their number is checked too, which would reveal an
    // unrelated toggle being counted.
    for (auto* toggle : engine::FindObjectsOfType<engine::Toggle>()) {
        auto* label = toggle->sceneObject()->GetComponentInChildren<engine::Text>();
        if (!label || !toggle->sceneObject()->activeInHierarchy()) continue;
        ++items;
        if (label->text() == "Ranking_2") choice = toggle->sceneObject();
    }
    EXPECT_EQ(items, 8);
    ASSERT_TRUE(choice);
    // Clicked as the object found by its label, so the test does not depend on how the list names
    // or orders its items.
    Click(harness, *choice);
    EXPECT_FALSE(stats->isExpanded());
    EXPECT_EQ(stats->value(), 2);

    std::string text;
    ASSERT_TRUE(engine::Files::TryReadText(gameFile, text));
    EXPECT_EQ(text, R"({"accounts":[]})");
    // Goes through the entire log, since the id could appear in a line from any step: boot, login,
    // sending or reading.
    for (const auto& line : harness.log().lines()) EXPECT_EQ(line.message.find(secretId), std::string::npos);
    // The variable and the installed demo backend belong to the process, not to the harness, so
    // both are taken back for the tests that follow.
    unsetenv(PlayFabLoginTest::kCustomIdVariable);
    PlayFabDemoUtility::Install(nullptr);
}

}  // namespace
}  // namespace morvella::testing
