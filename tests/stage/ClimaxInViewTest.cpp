// The end of each stage seen as a player sees it: when the camera stops following (the
// almost-ground marker), the giant face's mouth, glasses and wig lie inside the view, so the
// chain is seen falling into the mouth.

#include <gtest/gtest.h>

#include <string>

#include "FirstStage.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/render/Render.h"
#include "stage/objects/Elite.h"

namespace morvella {
namespace {

using State = GameMain::StateIs;

// Asks for the whole part to lie in the view, not just an overlap; a part whose edge falls exactly
// on the view's edge still counts as inside.
bool Inside(const engine::Rect& view, const engine::Rect& part) {
    return part.xMin() >= view.xMin() && part.xMax() <= view.xMax() && part.yMin() >= view.yMin() &&
           part.yMax() <= view.yMax();
}

std::string Describe(const engine::Rect& r) {
    return "x " + std::to_string(r.xMin()) + ".." + std::to_string(r.xMax()) + ", y " +
           std::to_string(r.yMin()) + ".." + std::to_string(r.yMax());
}

class ClimaxInViewTest : public ::testing::TestWithParam<const char*> {
protected:
    // The stage is ended while the harness still exists, since the fixture's members are destroyed
    // only after TearDown.
    void TearDown() override { testing::EndStage(harness); }
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
};

TEST_P(ClimaxInViewTest, TheMouthIsInViewWhenTheCameraStops) {
    testing::SelectFirstStage();
    auto waypoints = MVGameSettings::main()->waypointDataList();
    waypoints->set_selected(waypoints->GetWaypointData(GetParam()));
    GameMain* main = testing::LoadStage(harness);
    ASSERT_NE(main, nullptr);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    harness.Tap({270, 480});

    // Waits up to 9000 frames and stops on the first check that finds this state, so the view
    // measured below is the one at the camera's stop, not a later one.
    const bool stopped =
        harness.StepUntil([&] { return main->currentStateIs() == State::AlmostGround; }, 60 * 150);
    ASSERT_TRUE(stopped) << "state " << static_cast<int>(main->currentStateIs());
    // The state alone does not show that the camera has let go of the player, so the tracking flag
    // is checked as well.
    EXPECT_FALSE(MVRuntimeData::IsTrackingCameraToPlayer());

    Elite* face = Elite::instance();
    ASSERT_NE(face, nullptr);
    // No frame is stepped from here on, so the view and the bounds of all three parts belong to
    // the same moment.
    const engine::Rect view = MVGlobalExtensions::E_GetOrthographicRect(camera);
    for (const char* part : {"Head/Mouth", "Head/Glasses", "Head/Wig/Hair"}) {
        SCOPED_TRACE(part);
        engine::Transform* t = face->transform().Find(part);
        ASSERT_NE(t, nullptr);
        // Looked up by the base type, so the check does not depend on which kind of renderer draws
        // the part.
        auto* renderer = t->sceneObject()->GetComponent<engine::Renderer>();
        ASSERT_NE(renderer, nullptr);
        engine::Rect bounds;
        // Without bounds the default rectangle would be compared instead, so a part that has none
        // fails here.
        ASSERT_TRUE(renderer->TryGetBounds(bounds));
        EXPECT_TRUE(Inside(view, bounds)) << "view " << Describe(view) << ", part " << Describe(bounds);
    }
}

INSTANTIATE_TEST_SUITE_P(EachStage, ClimaxInViewTest, ::testing::Values("S01", "S02", "S03"));

}  // namespace
}  // namespace morvella
