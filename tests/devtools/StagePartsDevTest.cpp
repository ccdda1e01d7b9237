// "StagePartsDev" clicked through as a visitor would: the older zoom, the follower, the tint,
// the speed lines, the older score manager, result screen and spawner each answer their button.

#include <gtest/gtest.h>

#include "core/runtime/MVRuntimeData.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "stage/older/PrefabSpawner.h"
#include "stage/older/ScoreManager.h"
#include "stage/scenery/CameraRenderTexture.h"
#include "support/Harness.h"
#include "support/ScreenClicks.h"

namespace morvella::testing {
namespace {

// All the clicks share one harness and one loaded scene, so later checks build on the state that
// earlier buttons left behind.
TEST(StagePartsDevTest, EachButtonReachesItsPart) {
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    harness.Load("StagePartsDev");
    // At 60 frames a second this is a little over two seconds, long enough for the opening zoom to
    // settle. The zoom out below gets a similar wait.
    harness.Step(130);
    auto* camera = engine::FindObject("Main Camera")->GetComponent<engine::Camera>();
    EXPECT_NEAR(camera->orthographicSize(), 9, 1e-3f) << "zoomed to the smallest size at the start";

    Click(harness, "HUD/ZoomOut");
    harness.Step(125);
    EXPECT_NEAR(camera->orthographicSize(), 14, 1e-3f);

    Click(harness, "HUD/Faster");
    Click(harness, "HUD/Faster");
    // The expected -40 is the speed after both clicks.
    EXPECT_FLOAT_EQ(MVRuntimeData::CurrentSpeed().y, -40);
    // The speed lines follow the speed in a later frame, so the particle limit is read after two
    // more.
    harness.Step(2);
    EXPECT_GT(engine::FindObject("SpeedLines")->GetComponent<engine::ParticleSystem>()->main().maxParticles,
              0);

    Click(harness, "HUD/Tint");
    // The tint is a component on the camera's own object, and the button switches it off rather
    // than removing it.
    EXPECT_FALSE(camera->sceneObject()->GetComponent<CameraRenderTexture>()->enabled());

    auto* scores = engine::FindFirstObjectOfType<ScoreManager>();
    ASSERT_NE(scores, nullptr);
    Click(harness, "HUD/Score");
    EXPECT_EQ(scores->scoringList().size(), 1u);
    EXPECT_EQ(scores->GetEarningScoreList().size(), 1u) << "the farmer's attach score is in the dictionary";
    Click(harness, "HUD/Retry");
    EXPECT_TRUE(scores->scoringList().empty());

    // The board starts inactive, so it's reached through its parent's transform and the pointer is
    // kept for the later checks.
    engine::SceneObject* board = engine::FindObject("HUD/Result")->transform().Find("Board")->sceneObject();
    EXPECT_FALSE(board->activeSelf());
    Click(harness, "HUD/ShowResult");
    EXPECT_TRUE(board->activeSelf());
    Click(harness, "HUD/HideResult");
    EXPECT_FALSE(board->activeSelf());

    Click(harness, "HUD/Spawn");
    EXPECT_NE(engine::FindObject("Kite"), nullptr) << "the bundle's templates, placed by the spawner";
    // This covers the whole run: an error logged by an earlier click fails the test even if its
    // visible result was right.
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace morvella::testing
