#include <stdexcept>

#include "startup/SceneLoader.h"
#include "startup/StartupTestSupport.h"

namespace morvella::testing {
namespace {

using engine::SceneManager;

using SceneLoaderTest = StartupTest;

TEST_F(SceneLoaderTest, AChangeSwapsTheRecordedScenesAndRefusesASecondRequestMeanwhile) {
    engine::SceneObject* fade = engine::SceneObject::Create("Fade");
    auto* fader = fade->AddComponent<TransitionController>();
    fader->set_transitionGroup(fade->AddComponent<engine::CanvasGroup>());
    auto* loader = engine::SceneObject::Create("Loader")->AddComponent<SceneLoader>();
    loader->Settings = std::make_shared<SceneLoaderSettings>();
    loader->Transition = fader;
    std::vector<std::string> asked;
    auto subscription =
        loader->willTransitSceneObservable().Subscribe([&](const std::string& s) { asked.push_back(s); });

    EXPECT_TRUE(loader->TransitScene("Plain", false));
    EXPECT_FALSE(loader->TransitScene("Map", true)) << "one change at a time";
    ASSERT_TRUE(harness.StepUntil([&] { return loader->TransitScene("Map", true); }, 40));
    ASSERT_TRUE(harness.StepUntil([&] { return SceneManager::GetSceneByName("Map").isLoaded(); }, 40));
    harness.Step(8);
    EXPECT_FALSE(SceneManager::GetSceneByName("Plain").IsValid()) << "the first change's scene is unloaded";
    EXPECT_EQ(fader->transitionGroup()->alpha(), 0.0f);
    EXPECT_EQ(asked, (std::vector<std::string>{"Plain", "Map"}));
}

TEST_F(SceneLoaderTest, TheSceneLogIsARingOfNames) {
    SceneLoader::SceneLog log(2);
    for (const char* name : {"A", "B", "C"}) log.Add(name);
    EXPECT_FALSE(log.Exists("A")) << "overwritten";
    EXPECT_TRUE(log.Exists("B"));
    EXPECT_TRUE(log.Exists("C"));
    EXPECT_THROW(SceneLoader::SceneLog(0), std::invalid_argument);
}

}  // namespace
}  // namespace morvella::testing
