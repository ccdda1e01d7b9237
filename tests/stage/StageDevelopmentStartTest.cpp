// The stage started on its own, as `--scene Main` boots it: the boot's scene change loads the
// level with the stage, and the development start must not load a second one beside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Scene.h"
#include "map/MapWaypointDataList.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"

namespace morvella {
namespace {

std::vector<std::string> LoadedScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene scene = engine::SceneManager::GetSceneAt(i);
        if (scene.isLoaded()) names.push_back(scene.name());
    }
    return names;
}

TEST(StageDevelopmentStartTest, BootingIntoTheStageLoadsOneLevelAndHangsTheFirstCharacter) {
    testing::Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0});
    SceneBooter::InstallBootHook();
    harness.Load("Main");
    harness.Step(120);

    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"GlobalScene", "Main", "Main_Level"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
    MVGameSettings* settings = MVGameSettings::main();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->waypointDataList()->selected(), nullptr);
    EXPECT_EQ(settings->waypointDataList()->selected()->id(), "S01");
    // The hanging character lives in the stage, so the boot scene's removal leaves it alone.
    const MorvellaManager* chain = MorvellaManager::instance();
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->Underside(), nullptr);
    EXPECT_NEAR(chain->Underside()->transform().position().y, 6, 2);

    settings->waypointDataList()->set_selected(nullptr);
    MVGameSettings::set_main(nullptr);
    MVRuntimeData::Initialize();
}

}  // namespace
}  // namespace morvella
