/*
 * Checks which world settings MVMainSceneUtility hands out. While a world is alive its own
 * settings are the answer, even when they are null; without one the registered source is asked,
 * and with no source the result is nullptr. The single test walks one scene through these states
 * in order, so later expectations rest on the steps before them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "chain/MVWorld.h"
#include "chain/MVWorldSettings.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "stage/MVMainSceneUtility.h"
#include "support/Harness.h"

namespace morvella {
namespace {

class MainSceneUtilityTest : public ::testing::Test {
protected:
    // The source is static and would outlive the test; an empty one restores the state that the
    // first expectation needs.
    void TearDown() override { MVMainSceneUtility::set_stageWorldSettingsSource({}); }
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
};

TEST_F(MainSceneUtilityTest, TheLiveWorldsSettingsComeFirstThenTheStagesOnceTheWorldIsGone) {
    EXPECT_EQ(MVMainSceneUtility::GetWorldSettings(), nullptr) << "neither a world nor a stage";

    const auto stage = engine::Assets::Get<MVWorldSettings>("settings/Stage");
    ASSERT_NE(stage, nullptr);
    MVMainSceneUtility::set_stageWorldSettingsSource([stage] { return stage; });
    EXPECT_EQ(MVMainSceneUtility::GetWorldSettings(), stage);

    harness.Load("Registration");
    ASSERT_NE(MVWorld::Instance(), nullptr);
    EXPECT_EQ(MVMainSceneUtility::GetWorldSettings(), engine::Assets::Get<MVWorldSettings>("settings/Flat"));

    MVWorld::Instance()->set_settings(nullptr);
    EXPECT_EQ(MVMainSceneUtility::GetWorldSettings(), nullptr)
        << "a live world answers even without settings";

    engine::Destroy(engine::FindObject("World"));
    EXPECT_NE(MVWorld::Instance(), nullptr) << "still there until the end of the frame";
    harness.Step(1);
    EXPECT_EQ(MVWorld::Instance(), nullptr);
    EXPECT_EQ(MVMainSceneUtility::GetWorldSettings(), stage);
}

}  // namespace
}  // namespace morvella
