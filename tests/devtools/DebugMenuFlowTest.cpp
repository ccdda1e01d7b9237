// The debug menu in the whole game with --debug-menu and a fresh save: the title to the map,
// the corner button, two options, the record shown, the shortcut to the next checkpoint
// (the map opens again there), then delete and restart at "StartUp", logged out.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "core/settings/UserDebugSettings.h"
#include "devtools/MapSceneDebugMenuController.h"
#include "engine/scene/Objects.h"
#include "engine/ui/UI.h"
#include "map/MapCameraController.h"
#include "map/MapWaypointDataList.h"
#include "online/MVPlayFabHelper.h"
#include "startup/GlobalSceneUI.h"
#include "startup/StartUpTestRig.h"
#include "ui/HandArrowController.h"
#include "ui/TMPTextAreaSizeFitter.h"

namespace morvella::testing {
namespace {

// Runs as one long test because each step needs the state left by the one before. Taps at screen
// points lead through the game's own screens and open the menu, while controls inside the dialog
// are found by their path under this prefix and fired directly. GameRun steps frames until a scene
// has settled or a limit is reached. Once the map has loaded again, the menu, the camera and the
// save record are fetched anew.
constexpr const char* kPages = "DebugMenu/Dialog/Pages/Viewport/Content/";

// Finds a control by its path below the pages' content, so "SaveData/Show" is looked up as
// "DebugMenu/Dialog/Pages/Viewport/Content/SaveData/Show". A path that leads nowhere gives null.
template <class T>
T* Control(const std::string& path) {
    engine::SceneObject* object = engine::FindObject(kPages + path);
    return object ? object->GetComponent<T>() : nullptr;
}

TEST(DebugMenuFlow, FromTheTitleThroughTheMenuToARestart) {
    // mkdtemp writes the unique name over the six X's in place, so the pattern must be a string
    // that can be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "morvella-debugmenu-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    {
        // Lives in an inner block, so the game is gone before its folder is removed at the end.
        GameRun run(folder, {});
        UserDebugSettings::set_debugMenuForRun(true);
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Title"); }));
        run.harness.Tap({270, 480});
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Map"); }));
        auto* camera = engine::FindFirstObjectOfType<MapCameraController>();
        ASSERT_NE(camera, nullptr);
        auto* hand = engine::FindFirstObjectOfType<HandArrowController>(true);
        ASSERT_TRUE(run.RunUntil([&] { return hand->isShown(); }, 300))
            << "the first visit's banner, then the hand";
        // The tap is sent only once the hand is shown, and the corner button is tapped only once
        // the camera can be controlled.
        run.harness.Tap({270, 600});
        ASSERT_TRUE(run.RunUntil([&] { return camera->isControllable(); }, 900)) << "the map's opening ends";
        auto* menu = engine::FindFirstObjectOfType<MapSceneDebugMenuController>(true);
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->dialogRoot()->activeSelf());

        run.harness.Tap({30, 852});
        run.harness.Step(2);
        ASSERT_TRUE(menu->dialogRoot()->activeSelf()) << "the corner button opens it";
        EXPECT_FALSE(camera->isControllable()) << "the map camera is frozen";
        auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
        // Switching off first makes the next call a real change, whatever value the option started
        // with.
        Control<engine::Toggle>("Options/TouchEffect")->set_isOn(false);
        Control<engine::Toggle>("Options/TouchEffect")->set_isOn(true);
        EXPECT_TRUE(save->enableTouchEffect());
        Control<engine::Toggle>("Options/FpsCounter")->set_isOn(true);
        EXPECT_TRUE(save->isFpsCounterEnable());
        ASSERT_NE(GlobalSceneUI::instance()->fpsCounter(), nullptr);
        EXPECT_TRUE(GlobalSceneUI::instance()->fpsCounter()->sceneObject()->activeInHierarchy());
        run.harness.Step(40);
        run.harness.SavePicture(folder / "debug-menu.png");

        Control<engine::Button>("SaveData/Show")->onClick().Invoke();
        auto* record = Control<engine::Text>("SaveData/Record/Viewport/Text");
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->text().find("\"_highestProgressID\""), std::string::npos);
        // Searching for an empty string succeeds at position 0, so the check makes sense only when
        // there is an id.
        if (!save->playerID().empty()) {
            EXPECT_EQ(record->text().find(save->playerID()), std::string::npos);
        }
        auto* pages = engine::FindObject("DebugMenu/Dialog/Pages")->GetComponent<engine::ScrollRect>();
        pages->set_verticalNormalizedPosition(0.22f);
        run.harness.Step(2);
        run.harness.SavePicture(folder / "debug-record.png");

        const MapWaypointDataList* route = MVGameSettings::main()->waypointDataList().get();
        // A copy, because the button moves the record's highest id on, and the old one is needed
        // afterwards to check its stage record.
        const std::string highest = save->highestProgressID();
        ASSERT_FALSE(highest.empty());
        auto checkpoint = route->GetNextCheckpointData(highest);
        ASSERT_NE(checkpoint, nullptr);
        Control<engine::Button>("Progress/UnlockToCheckpoint")->onClick().Invoke();
        // Waits for the old map to go first; without this the next wait would be met at once by
        // the map that is still settled.
        ASSERT_TRUE(run.RunUntil([&] { return !run.IsSettledOn("Map"); }, 30)) << "the map reloads";
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Map"); }));
        save = SaveDataStream::TryGetOrLoadPlayerSaveData();
        EXPECT_EQ(save->highestProgressID(), checkpoint->id());
        EXPECT_EQ(save->currentProgressID(), checkpoint->id());
        EXPECT_TRUE(save->stageSaveDataList().ContainsStageID(highest));

        menu = engine::FindFirstObjectOfType<MapSceneDebugMenuController>(true);
        camera = engine::FindFirstObjectOfType<MapCameraController>();
        ASSERT_TRUE(run.RunUntil([&] { return camera->isControllable(); }, 900));
        run.harness.Tap({30, 852});
        run.harness.Step(2);
        ASSERT_TRUE(menu->dialogRoot()->activeSelf());
        std::vector<std::string> changes;
        // Names are gathered as changes begin, because the wait below goes on until some scene has
        // settled, and by then "StartUp" may have been left again.
        SelectiveSceneLoader::instance()->onBeginTransition().AddListener(
            [&](const std::string& name) { changes.push_back(name); });
        Control<engine::Button>("SaveData/Delete")->onClick().Invoke();
        // Checked before any frame runs: the click itself turns the dialog off.
        EXPECT_FALSE(menu->GetMenuCanvasGroup()->interactable());
        ASSERT_TRUE(run.RunUntil([&] { return !changes.empty() && run.SettledScene() != ""; }, 600));
        EXPECT_EQ(changes.front(), "StartUp");
        EXPECT_FALSE(MVPlayFabHelper::IsLoggedIn());
        // The shortcut had left at least one stage record, so an empty list here comes from the
        // deletion.
        EXPECT_TRUE(SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList().datas().empty());
        // With the variable set, the pictures are copied out before the folder is removed below.
        if (const char* keep = std::getenv("MORVELLA_KEEP_PICTURES"))
            for (const char* name : {"debug-menu.png", "debug-record.png"})
                std::filesystem::copy_file(folder / name, std::filesystem::path(keep) / name,
                                           std::filesystem::copy_options::overwrite_existing);
    }
    // Takes the removal's error, so a folder that can't be deleted neither throws nor fails the
    // test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace morvella::testing
