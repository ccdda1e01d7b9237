// The game from its boot to the map on its own content, a fresh save: the title's start, the
// map's opening (banner, hand, zoom in), the first pins, then a tap on the first stage's pin.

#include <gtest/gtest.h>

#include <cstdlib>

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
    std::string pattern = (std::filesystem::temp_directory_path() / "morvella-map-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    {
        GameRun run(folder, {});
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Title"); }));
        run.harness.Tap({270, 480});
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Map"); }));
        auto* hand = engine::FindFirstObjectOfType<HandArrowController>(true);
        ASSERT_NE(hand, nullptr);
        ASSERT_TRUE(run.RunUntil([&] { return hand->isShown(); }, 300)) << "banner, then the hand";
        auto* controller = engine::FindFirstObjectOfType<MapCameraController>();
        EXPECT_FALSE(controller->isControllable()) << "input held during the opening";
        EXPECT_FLOAT_EQ(controller->GetZoomLevel(), 1);
        run.harness.SavePicture(folder / "entry.png");
        run.harness.Tap({270, 600});
        run.harness.Step(12);
        run.harness.SavePicture(folder / "zooming.png");
        MapWaypointManager* pins = MapWaypointManager::instance();
        ASSERT_TRUE(run.RunUntil([&] { return pins->waypointsGroup()->interactable(); }, 300));
        EXPECT_TRUE(controller->isControllable());
        EXPECT_FLOAT_EQ(controller->GetZoomLevel(), 0);
        ASSERT_NE(pins->GetWaypoints("S01"), nullptr);
        ASSERT_NE(pins->GetWaypoints("CP01"), nullptr) << "the next checkpoint ahead";
        run.harness.Step(30);
        run.harness.SavePicture(folder / "map.png");

        const engine::Vector3 at = (*pins->GetWaypoints("S01"))[0]->transform().position();
        const engine::Vector3 screen = controller->cameraAdjuster()->GetCamera()->WorldToScreenPoint(at);
        run.harness.Tap({screen.x, screen.y});
        run.harness.Step(2);
        auto selected = MVGameSettings::main()->waypointDataList()->selected();
        ASSERT_NE(selected, nullptr) << "the tap reached the pin";
        EXPECT_EQ(selected->id(), "S01");
        if (const char* keep = std::getenv("MORVELLA_KEEP_PICTURES"))
            for (const char* name : {"entry.png", "zooming.png", "map.png"})
                std::filesystem::copy_file(folder / name, std::filesystem::path(keep) / name,
                                           std::filesystem::copy_options::overwrite_existing);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace morvella::testing
