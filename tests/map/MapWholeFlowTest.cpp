// The game from its boot to the map on its own content, a fresh save: the title's start, the
// map's opening (banner, hand, zoom in), the first pins, then a tap on the first stage's pin.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/ui/CanvasGroup.h"
#include "map/MapCameraController.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "startup/StartUpTestRig.h"
#include "ui/HandArrowController.h"

namespace morvella::testing {
namespace {

TEST(MapWholeFlow, FromTheBootToTheMapsFirstStageByTaps) {
    // mkdtemp needs the six trailing X characters and writes the final name over them, so the
    // string must be writable. The folder path is taken from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "morvella-map-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    {
        // The run lives in an inner block so that the game is destroyed before its folder is
        // removed at the end.
        GameRun run(folder, {});
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Title"); }));
        run.harness.Tap({270, 480});
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Map"); }));
        auto* hand = engine::FindFirstObjectOfType<HandArrowController>(true);
        ASSERT_NE(hand, nullptr);
        ASSERT_TRUE(run.RunUntil([&] { return hand->isShown(); }, 300)) << "banner, then the hand";
        auto* controller = engine::FindFirstObjectOfType<MapCameraController>();
        EXPECT_FALSE(controller->isControllable()) << "input held during the opening";
        // Zoom runs from 1, the farthest view, to 0, the nearest.
        EXPECT_FLOAT_EQ(controller->GetZoomLevel(), 1);
        run.harness.SavePicture(folder / "entry.png");
        // This press dismisses the hand and lets the opening go on to its zoom in.
        run.harness.Tap({270, 600});
        // At 60 steps a second 12 steps are 0.2 s, short of the 0.5 s the zoom takes, so the
        // picture catches the view on its way.
        run.harness.Step(12);
        run.harness.SavePicture(folder / "zooming.png");
        MapWaypointManager* pins = MapWaypointManager::instance();
        // The pins become interactable when the entry flow ends, so this is the signal that the
        // opening is over and the state below is final.
        ASSERT_TRUE(run.RunUntil([&] { return pins->waypointsGroup()->interactable(); }, 300));
        EXPECT_TRUE(controller->isControllable());
        EXPECT_FLOAT_EQ(controller->GetZoomLevel(), 0);
        ASSERT_NE(pins->GetWaypoints("S01"), nullptr);
        ASSERT_NE(pins->GetWaypoints("CP01"), nullptr) << "the next checkpoint ahead";
        run.harness.Step(30);
        run.harness.SavePicture(folder / "map.png");

        // The first entry of an id's list is its own pin; decorations come after it.
        const engine::Vector3 at = (*pins->GetWaypoints("S01"))[0]->transform().position();
        // The tap point is worked out through the live camera, so it follows the pin wherever the
        // opening left the view.
        const engine::Vector3 screen = controller->cameraAdjuster()->GetCamera()->WorldToScreenPoint(at);
        run.harness.Tap({screen.x, screen.y});
        run.harness.Step(2);
        // The selection is read from the route in the game's settings, so the check covers the
        // whole way from the touch to the shared data and not just the pin's own reaction.
        auto selected = MVGameSettings::main()->waypointDataList()->selected();
        ASSERT_NE(selected, nullptr) << "the tap reached the pin";
        EXPECT_EQ(selected->id(), "S01");
        // With the variable set, the pictures are copied out before the folder that holds them is
        // deleted; files from an earlier run are replaced.
        if (const char* keep = std::getenv("MORVELLA_KEEP_PICTURES"))
            for (const char* name : {"entry.png", "zooming.png", "map.png"})
                std::filesystem::copy_file(folder / name, std::filesystem::path(keep) / name,
                                           std::filesystem::copy_options::overwrite_existing);
    }
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, so a failed removal
    // cannot fail the test.
    std::filesystem::remove_all(folder, ignored);
}

// A player part-way along: stars and 10 coins on the first stage, the first checkpoint passed;
// the map seen at both ends of the zoom.
TEST(MapWholeFlow, ASeededSaveShowsItsStarsAndCoinMarkAtBothZoomEnds) {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvella-map-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    {
        GameRun run(folder, {});
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Title"); }));
        std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
        // The first element is spelled as a pair because it fixes the element type; the braced
        // ones after it are converted to it.
        for (auto [id, stars] : {std::pair{"S01", 3}, {"S02", 2}, {"S03", 1}, {"S04", 0}}) {
            save->stageSaveDataList().AddStageSaveData(id);
            StageSaveData* record = save->stageSaveDataList().GetStageSaveData(id);
            // Both numbers are equal, so no star is left waiting to be presented.
            record->scoreAchievement().set_num(stars);
            record->scoreAchievement().set_newNum(stars);
            // The ids are compared as strings, not as pointers. Ten flags is the smallest count
            // that brings the coin mark.
            if (std::string(id) == "S01")
                for (int i = 0; i < 10; ++i) record->collection().AddCollectionFlag("c" + std::to_string(i));
        }
        save->clearedCPList().AddFlag("CP01");
        save->set_currentProgressID("S04");
        save->set_highestProgressID("S04");
        // Marks the opening as already played in this run, so no banner or hand appears and the
        // test need not press past them.
        save->set_reachedMapSceneForFirstTimeThisBoot(true);
        // Saved after the last change and before the tap that leaves the title, so the map is
        // entered with this progress.
        SaveDataStream::SaveCachedData();
        run.harness.Tap({270, 480});
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Map"); }));
        MapWaypointManager* pins = MapWaypointManager::instance();
        ASSERT_TRUE(run.RunUntil([&] { return pins->waypointsGroup()->interactable(); }, 300));
        const auto* s01 = pins->GetWaypoints("S01");
        ASSERT_NE(s01, nullptr);
        // Looks for a part three levels below the pin: its child, that child's body, then the
        // parts. The answer is activeInHierarchy, so a part under an inactive parent counts as
        // hidden, and a name that is not found gives false too.
        auto active = [&](const char* part) {
            for (engine::Transform* t : (*s01)[0]->transform().children())  // Root
                for (engine::Transform* body : t->children())
                    for (engine::Transform* c : body->children())
                        if (c->sceneObject()->name() == part) return c->sceneObject()->activeInHierarchy();
            return false;
        };
        EXPECT_TRUE(active("Star3")) << "three stars";
        EXPECT_TRUE(active("Coin")) << "10 coins";
        EXPECT_EQ(pins->GetWaypoints("CP01"), nullptr) << "a passed checkpoint gets no pin";
        auto* controller = engine::FindFirstObjectOfType<MapCameraController>();
        // The second argument is the zoom: 0 here for the near picture, 1 below for the far one.
        // Setting it directly avoids waiting for a camera move.
        controller->SetParametersImmediately({-6, -19, -10}, 0);
        run.harness.Step(20);
        run.harness.SavePicture(folder / "seeded-near.png");
        controller->SetParametersImmediately({0, 0, -10}, 1);
        run.harness.Step(20);
        run.harness.SavePicture(folder / "seeded-far.png");
        if (const char* keep = std::getenv("MORVELLA_KEEP_PICTURES"))
            for (const char* name : {"seeded-near.png", "seeded-far.png"})
                std::filesystem::copy_file(folder / name, std::filesystem::path(keep) / name,
                                           std::filesystem::copy_options::overwrite_existing);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace morvella::testing
