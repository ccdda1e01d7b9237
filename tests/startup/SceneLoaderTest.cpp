/*
 * Drives scene changes and fades frame by frame through the shared harness, then reads back scene
 * state, the group's alpha and the callbacks that ran. A loader gets its settings and its fader by
 * hand, and the fader gets its canvas group, before the first request is made. The work is spread
 * over frames, so the checks follow a number of steps or a polled condition. The scene log is
 * tested apart, without stepping.
 */
#include <stdexcept>

#include "engine/routines/Routine.h"
#include "engine/scene/Objects.h"
#include "startup/SceneLoader.h"
#include "startup/StartupTestSupport.h"
#include "startup/TransitionController.h"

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
    // The predicate is itself the request: it is refused while "Plain" is under way and tried
    // again on the next frame until it is accepted. The list in asked shows that refused tries are
    // not announced.
    ASSERT_TRUE(harness.StepUntil([&] { return loader->TransitScene("Map", true); }, 40));
    ASSERT_TRUE(harness.StepUntil([&] { return SceneManager::GetSceneByName("Map").isLoaded(); }, 40));
    harness.Step(8);
    EXPECT_FALSE(SceneManager::GetSceneByName("Plain").IsValid()) << "the first change's scene is unloaded";
    EXPECT_EQ(fader->transitionGroup()->alpha(), 0.0f);
    EXPECT_EQ(asked, (std::vector<std::string>{"Plain", "Map"}));
}

// Counts before it waits, so ran equals count once the routine has finished. It keeps a reference
// across frames, so the counter must outlive it.
engine::Routine Frames(int count, int& ran) {
    for (int i = 0; i < count; ++i) {
        ++ran;
        co_await engine::NextFrame();
    }
}

TEST_F(SceneLoaderTest, ACombinedFadeHoldsBeforeTheFadeInUntilAllowed) {
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "fading in by itself" : "held until allowed");
        engine::SceneObject* fade = engine::SceneObject::Create("Fade");
        auto* fader = fade->AddComponent<TransitionController>();
        fader->set_transitionGroup(fade->AddComponent<engine::CanvasGroup>());
        int midFrames = 0;
        bool finished = false;
        fader->FadeOutIn(
            0.2f, 0.2f, [&midFrames] { return Frames(3, midFrames); }, [&finished] { finished = true; },
            automatic);
        // At 1/8 s a frame, a 0.2 s fade takes about two frames, so 20 frames leave ample room for
        // it and the three middle frames.
        harness.Step(20);
        EXPECT_EQ(midFrames, 3) << "the middle work ran after the fade-out";
        if (!automatic) {
            EXPECT_EQ(fader->transitionGroup()->alpha(), 1.0f) << "still opaque: held";
            harness.Step(60);
            EXPECT_EQ(fader->transitionGroup()->alpha(), 1.0f);
            EXPECT_FALSE(finished);
            fader->AllowToFadeIn();
        }
        harness.Step(30);
        EXPECT_EQ(fader->transitionGroup()->alpha(), 0.0f);
        EXPECT_TRUE(finished);
        // Destroyed while midFrames and finished, which the callbacks refer to, are still in
        // scope.
        engine::Destroy(fade);
        harness.Step(1);
    }
}

TEST_F(SceneLoaderTest, TheSceneLogIsARingOfNames) {
    // With room for two names, A and B fill the ring and C takes the place of A.
    SceneLoader::SceneLog log(2);
    for (const char* name : {"A", "B", "C"}) log.Add(name);
    EXPECT_FALSE(log.Exists("A")) << "overwritten";
    EXPECT_TRUE(log.Exists("B"));
    EXPECT_TRUE(log.Exists("C"));
    EXPECT_THROW(SceneLoader::SceneLog(0), std::invalid_argument);
}

}  // namespace
}  // namespace morvella::testing
