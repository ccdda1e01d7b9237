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

namespace morvella::testing {
namespace {

void Click(Harness& harness, const char* path) {
    engine::SceneObject* object = engine::FindObject(path);
    ASSERT_TRUE(object) << path;
    auto* rect = object->GetComponent<engine::RectTransform>();
    engine::Vector2 corners[4];
    ASSERT_TRUE(rect && rect->GetScreenCorners(corners));
    const engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    harness.MouseMove(at);
    harness.MouseButton(0, true, at);
    harness.Step(1);
    harness.MouseButton(0, false, at);
    harness.Step(1);
}

TEST(SaveDataTesterDevTest, LoadEditAndSave) {
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true});
    SaveDataStream::Forget();
    SceneBooter::InstallBootHook();
    harness.Load("SaveDataTesterDev");
    ASSERT_TRUE(
        harness.StepUntil([&] { return engine::FindFirstObjectOfType<SaveDataTester>() != nullptr; }));
    harness.Step(30);
    Click(harness, "SaveDataTesterDev/Load");
    engine::Text* record = engine::FindObject("SaveDataTesterDev/Record")->GetComponent<engine::Text>();
    ASSERT_FALSE(record->text().empty());
    nlohmann::json edit = nlohmann::json::parse(record->text());
    edit["_chapterIdx"] = 2;
    record->set_text(edit.dump(2));
    Click(harness, "SaveDataTesterDev/Save");
    EXPECT_EQ(engine::FindObject("SaveDataTesterDev/Status")->GetComponent<engine::Text>()->text(), "Saved");
    EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->chapterIdx(), 2);
    Click(harness, "SaveDataTesterDev/Load");
    if (const char* folder = std::getenv("MORVELLA_TEST_PICTURES"))
        harness.SavePicture(std::filesystem::path(folder) / "SaveDataTesterDev.png");
    SaveDataStream::Forget();
}

}  // namespace
}  // namespace morvella::testing
