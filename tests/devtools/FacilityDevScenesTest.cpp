// Every facility tester's development scene, reached as `--scene NAME` reaches it: through the
// boot and the scene-change service, with the global scene; each comes up with its tester and
// runs without a warning.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/save/SaveDataStream.h"
#include "devtools/ABLDemo.h"
#include "devtools/AdsTester.h"
#include "devtools/AudioMixerTest.h"
#include "devtools/CollisionDragger2D.h"
#include "devtools/ConnectionTester.h"
#include "devtools/MVControllerTester.h"
#include "devtools/TestAssetBundleSceneLoader.h"
#include "devtools/TouchInputDebugger.h"
#include "devtools/VideoPlayTest.h"
#include "devtools/olvend/InterpDemo.h"
#include "devtools/tavik/SinMovePosition.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Each row gets its own harness, so scene objects and log lines from one scene can't affect the
// next. The boot hook goes in before Load, so the named scene is reached through the boot. The
// tester is then looked for twice, once when it appears and once a second later, since a scene
// change still under way could remove it again.
TEST(FacilityDevScenesTest, EachSceneBootsWithItsTesterAndNoWarning) {
    struct Row {
        const char* scene;
        // Called on each poll of StepUntil and once more after it, so it has to be a plain
        // question that changes nothing.
        std::function<bool()> found;
        // What the scene's main path does, tried once it is up; none when there is nothing to try.
        std::function<void(testing::Harness&)> tryIt = {};
    };
    const Row rows[] = {
        {"InputDev", [] { return engine::FindFirstObjectOfType<TouchInputDebugger>() != nullptr; }},
        {"PhysicsTestDev", [] { return engine::FindFirstObjectOfType<CollisionDragger2D>() != nullptr; }},
        {"ConnectionDev", [] { return engine::FindFirstObjectOfType<ConnectionTester>() != nullptr; }},
        {"AudioDev", [] { return engine::FindFirstObjectOfType<AudioMixerTest>() != nullptr; }},
        {"VideoDev", [] { return engine::FindFirstObjectOfType<VideoPlayTest>() != nullptr; }},
        {"InterpDev", [] { return engine::FindFirstObjectOfType<Olvend::Interp::Demo>() != nullptr; },
         [](testing::Harness& harness) {
             // The tweens run on the scene's own manager, which outlives the scene change.
             engine::FindFirstObjectOfType<Olvend::Interp::Demo>()->OnLerpClicked();
             // Thirty steps are half a second of a tween lasting four. F1 runs evenly from -5 to
             // 5, so it should stand near -3.75, just past the -4 tested here. A tween whose
             // manager had gone would still be at -5.
             harness.Step(30);
             EXPECT_GT(engine::FindObject("Floats/F1")->transform().localPosition().x, -4);
         }},
        {"ExperimentsDev",
         [] { return engine::FindFirstObjectOfType<Users::Tavik::SinMovePosition>() != nullptr; }},
        {"BundleDev", [] { return engine::FindFirstObjectOfType<ABLDemo>() != nullptr; }},
        {"BundleSceneLoaderDev",
         [] { return engine::FindFirstObjectOfType<TestAssetBundleSceneLoader>() != nullptr; }},
        {"ControllerTestDev",
         [] {
             // The tester alone is not enough for this row. Main_Level has to be loaded beside it,
             // so the wait goes on until both are there.
             return engine::FindFirstObjectOfType<MVControllerTester>() != nullptr &&
                    engine::SceneManager::GetSceneByName("Main_Level").isLoaded();
         }},
        {"AdsTestDev",
         [] {
             return engine::FindFirstObjectOfType<AdsTester>() != nullptr &&
                    engine::SceneManager::GetSceneByName("Main_Level").isLoaded();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        testing::Harness harness(
            {.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0});
        // The call is static and needs no harness, so saved data can outlive a row. It is dropped
        // before the boot and again at the end, so no scene starts from what another left.
        SaveDataStream::Forget();
        SceneBooter::InstallBootHook();
        harness.Load(row.scene);
        EXPECT_TRUE(harness.StepUntil(row.found, 400));
        harness.Step(60);
        EXPECT_TRUE(row.found()) << "still there a second later";
        if (row.tryIt) row.tryIt(harness);
        // Read last, so that lines from the boot, the wait and tryIt all count. The levels are
        // ordered, so a line above Warning fails as well.
        for (const auto& line : harness.log().lines())
            EXPECT_LT(line.level, engine::LogLevel::Warning) << line.module << ": " << line.message;
        if (const char* folder = std::getenv("MORVELLA_TEST_PICTURES"))
            harness.SavePicture(std::filesystem::path(folder) / (std::string(row.scene) + ".png"));
        SaveDataStream::Forget();
    }
}

}  // namespace
}  // namespace morvella
