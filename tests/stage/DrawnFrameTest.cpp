// A stage's pictures drawn the fast way and the reference way are the same, pixel for pixel:
// the stage played twice in fresh engines to the same frames (a chain forming, a stroke, the HUD
// counting), once with round shapes walked as one outline and textured rows summed once, once
// by the plain triangles. S01 for its characters (early and late in its fall), S02 for its
// scrolling cloud layer too.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "FirstStage.h"
#include "core/save/SaveTestSupport.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Render.h"
#include "map/MapWaypointDataList.h"

namespace morvella {
namespace {

std::vector<std::vector<engine::Color32>> Pictures(const char* stage, bool reference,
                                                   const std::vector<int>& looks) {
    std::vector<std::vector<engine::Color32>> pictures;
    std::optional<testing::SaveSandbox> sandbox{std::in_place};
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    engine::detail::SetReferenceDrawing(reference);
    testing::SelectFirstStage();
    auto waypoints = MVGameSettings::main()->waypointDataList();
    waypoints->set_selected(waypoints->GetWaypointData(stage));
    EXPECT_NE(testing::LoadStage(harness), nullptr);
    harness.Tap({270, 480});
    for (int frame = 1; frame <= looks.back(); ++frame) {
        if (frame == 300) harness.Touch(0, engine::TouchPhase::Began, {270, 600});
        if (frame == 320) harness.Touch(0, engine::TouchPhase::Ended, {420, 600});
        const bool look = std::find(looks.begin(), looks.end(), frame) != looks.end();
        if (look) engine::Graphics::RequestPicture();
        harness.Step(1);
        if (look)
            if (auto picture = harness.Capture()) pictures.push_back(picture->GetPixels32());
    }
    engine::detail::SetReferenceDrawing(false);
    testing::EndStage(harness);
    return pictures;
}

TEST(DrawnFrame, TheFastDrawingGivesTheReferencePixels) {
    struct Stage {
        const char* name;
        std::vector<int> looks;  // frames from the tap
    };
    const Stage stages[] = {{"S01", {120, 240, 360, 480, 2400, 3000}}, {"S02", {120, 240, 360, 480}}};
    for (const auto& [stage, looks] : stages) {
        const auto fast = Pictures(stage, false, looks);
        const auto reference = Pictures(stage, true, looks);
        ASSERT_EQ(fast.size(), looks.size()) << stage;
        ASSERT_EQ(reference.size(), fast.size()) << stage;
        for (size_t k = 0; k < fast.size(); ++k) {
            ASSERT_EQ(fast[k].size(), reference[k].size());
            size_t differ = 0, moved = 0;
            for (size_t i = 0; i < fast[k].size(); ++i) {
                if (!(fast[k][i] == reference[k][i])) ++differ;
                if (k > 0 && !(fast[k][i] == fast[k - 1][i])) ++moved;
            }
            EXPECT_EQ(differ, 0u) << stage << " picture " << k << " of frame " << looks[k];
            if (k > 0) {
                EXPECT_GT(moved, fast[k].size() / 100) << stage << " picture " << k << " shows it moving";
            }
        }
    }
}

}  // namespace
}  // namespace morvella
