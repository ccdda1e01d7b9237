// The save-data tester's scene clicked through: load, an edit saved, and the record read
// back from the file as edited.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/save/SaveDataStream.h"
#include "devtools/SaveDataTester.h"
#include "engine/scene/Objects.h"
#include "engine/ui/RectTransform.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"
#include "support/ScreenClicks.h"

namespace morvella::testing {
namespace {

TEST(SaveDataTesterDevTest, LoadEditAndSave) {
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true});
    // The save stream's cached record is static and can outlast a test, so it's dropped here and
    // again at the end.
    SaveDataStream::Forget();
    SceneBooter::InstallBootHook();
    harness.Load("SaveDataTesterDev");
    ASSERT_TRUE(
        harness.StepUntil([&] { return engine::FindFirstObjectOfType<SaveDataTester>() != nullptr; }));
    harness.Step(30);
    Click(harness, "SaveDataTesterDev/Load");
    engine::Text* record = engine::FindObject("SaveDataTesterDev/Record")->GetComponent<engine::Text>();
    ASSERT_FALSE(record->text().empty());
    // The shown text is parsed and one field changed, so the saved text is still a complete
    // record.
    nlohmann::json edit = nlohmann::json::parse(record->text());
    edit["_chapterIdx"] = 2;
    record->set_text(edit.dump(2));
    Click(harness, "SaveDataTesterDev/Save");
    EXPECT_EQ(engine::FindObject("SaveDataTesterDev/Status")->GetComponent<engine::Text>()->text(), "Saved");
    // LoadPlayerSaveData is used here because TryGetOrLoadPlayerSaveData could answer from the
    // cache and hide an edit that didn't reach the file.
    EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->chapterIdx(), 2);
    // Loading again puts the saved record on screen before the optional picture is taken.
    Click(harness, "SaveDataTesterDev/Load");
    if (const char* folder = std::getenv("MORVELLA_TEST_PICTURES"))
        harness.SavePicture(std::filesystem::path(folder) / "SaveDataTesterDev.png");
    SaveDataStream::Forget();
}

}  // namespace
}  // namespace morvella::testing
