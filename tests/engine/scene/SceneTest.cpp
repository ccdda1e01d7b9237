/*
 * Drives the scene manager by loading small scenes by name and checking which scenes and objects
 * are there afterwards. A plain harness load has taken effect when it returns, while an
 * asynchronous load, an unload or a load asked for inside a frame needs frames stepped through the
 * harness before its result can be checked. What the scenes' components do is recorded in one
 * shared journal, which gives the tests the order of wake and enable calls. The other checks go
 * through scene handles, lookups by name and listener callbacks.
 */
#include <gtest/gtest.h>

#include "engine/scene/Objects.h"
#include "engine/scene/SceneKeeping.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using morvella::testing::Journal;
using Lines = std::vector<std::string>;

class SceneTest : public ::testing::Test {
protected:
    // The journal outlives a single test, so lines left by an earlier one would spoil comparisons
    // of its whole content or its size.
    void SetUp() override { Journal().clear(); }
    Harness harness;
};

TEST_F(SceneTest, ObjectsWakeInFileOrder) {
    Scene scene = harness.Load("Ordered");
    ASSERT_TRUE(scene.isLoaded());
    EXPECT_EQ(scene.name(), "Ordered");
    EXPECT_EQ(scene.path(), "Assets/Scenes/Ordered");
    EXPECT_EQ(SceneManager::GetSceneByPath("Assets/Scenes/Ordered"), scene);
    // Each object is woken and enabled before the next one is woken, rather than all Awakes first.
    // B-off gets its Awake but no OnEnable.
    EXPECT_EQ(Journal(), (Lines{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "A3.Awake",
                                "A3.OnEnable", "B1.Awake", "B1.OnEnable", "B-off.Awake"}));
    EXPECT_EQ(scene.rootCount(), 3);
    EXPECT_EQ(FindObject("A/A-child")->name(), "A-child");
    EXPECT_EQ(FindObject("Hidden"), nullptr) << "inactive objects are not found";
}

TEST_F(SceneTest, SingleLoadReplacesAdditiveKeepsAndKeptObjectsSurvive) {
    harness.Load("Ordered");
    SceneObject* keeper = SceneObject::Create("keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    harness.Load("Second", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Ordered") << "additive loads do not take over";

    // A Ref turns false once its object is destroyed, so it can still be asked after the load
    // below. A raw pointer to A would dangle there.
    Ref<SceneObject> fromOrdered(FindObject("A"));
    harness.Load("Third");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_FALSE(fromOrdered);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Third");
    EXPECT_EQ(FindObject("keeper"), keeper);
}

TEST_F(SceneTest, ASceneMarkedKeptOutlivesSingleLoadsButNotItsOwnUnload) {
    Scene kept = harness.Load("Ordered");
    harness.Load("Second", LoadSceneMode::Additive);
    // Only the first scene is marked. Second stays unmarked, so the single load below must keep
    // one and drop the other.
    SceneKeeping::KeepOnSingleLoad(kept);
    EXPECT_TRUE(SceneKeeping::IsKeptOnSingleLoad(kept));
    EXPECT_FALSE(SceneKeeping::IsKeptOnSingleLoad(SceneManager::GetSceneByName("Second")));
    harness.Load("Third");
    EXPECT_TRUE(kept.isLoaded()) << "kept through a single load";
    EXPECT_FALSE(SceneManager::GetSceneByName("Second").IsValid());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Third");
    // No mode is given, so this is a single load: Third goes, and the kept scene has to survive
    // this path too.
    auto later = SceneManager::LoadSceneAsync("Second");
    harness.Step(3);
    EXPECT_TRUE(later->isDone());
    EXPECT_TRUE(kept.isLoaded()) << "and through an asynchronous one";
    EXPECT_FALSE(SceneManager::GetSceneByName("Third").IsValid());
    SceneManager::UnloadSceneAsync(kept);
    harness.Step(2);
    EXPECT_FALSE(kept.isLoaded()) << "an explicit unload still unloads it";
    SceneKeeping::KeepOnSingleLoad(Scene());  // an invalid scene: nothing
}

TEST_F(SceneTest, LoadAskedForInsideAFrameHappensAtItsEnd) {
    class Loader : public Component {
    protected:
        void Update() override {
            // The load is put off, so this call returns with the loader still alive and the write
            // to done below is valid. The loader goes with its scene when the frame ends.
            if (!done) SceneManager::LoadScene("Second");
            done = true;
        }
        bool done = false;
    };
    SceneObject::Create("loader")->AddComponent<Loader>();
    harness.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(FindObject("loader"), nullptr);
}

TEST_F(SceneTest, AsyncLoadsHoldActivationAndCompleteInRequestOrder) {
    harness.Load("Ordered");
    auto first = SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive);
    // Activation is held before any frame runs. The load then stops at 0.9 and creates no objects,
    // however many frames pass.
    first->set_allowSceneActivation(false);
    auto second = SceneManager::LoadSceneAsync("Third", LoadSceneMode::Additive);
    int doneCalls = 0;
    second->OnCompleted([&](AsyncOperation&) { ++doneCalls; });

    harness.Step(5);
    EXPECT_FLOAT_EQ(first->progress(), 0.9f);
    EXPECT_FALSE(first->isDone());
    EXPECT_FALSE(second->isDone()) << "a later load waits for the held one";
    EXPECT_EQ(FindObject("Second"), nullptr);

    first->set_allowSceneActivation(true);
    // One frame is enough for both: releasing the first load also lets the one queued behind it
    // finish.
    harness.Step(1);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(doneCalls, 1);
    EXPECT_NE(FindObject("Second"), nullptr);
    EXPECT_NE(FindObject("Third"), nullptr);

    auto unload = SceneManager::UnloadSceneAsync("Second");
    // The unload only starts with the call. Its objects can be found until frames are stepped.
    EXPECT_NE(FindObject("Second"), nullptr);
    harness.Step(2);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(FindObject("Second"), nullptr);
    EXPECT_FALSE(SceneManager::GetSceneByName("Second").IsValid());
}

TEST_F(SceneTest, LoadedListenersAndTheFirstSceneHook) {
    Lines heard;
    SceneManager::AddBeforeFirstSceneHook([&] {
        heard.push_back("hook, objects " + std::to_string(SceneManager::GetActiveScene().rootCount()) +
                        ", woken " + std::to_string(Journal().size()));
    });
    int id =
        SceneManager::AddSceneLoaded([&](Scene s, LoadSceneMode) { heard.push_back("loaded " + s.name()); });
    harness.Load("Second");
    SceneManager::RemoveSceneLoaded(id);
    harness.Load("Third");
    // The hook ran when the first scene's root existed but nothing had been woken, and it did not
    // run again for Third. Third also left no loaded line, because the listener was removed by its
    // id before that load.
    EXPECT_EQ(heard, (Lines{"hook, objects 1, woken 0", "loaded Second"}));
}

TEST_F(SceneTest, MissingAndMalformedScenesAreRefusedWithALogLine) {
    harness.ExpectErrors("scene 'Nowhere' not found");
    harness.ExpectErrors("BadJson.json: malformed JSON");
    EXPECT_FALSE(harness.Load("Nowhere").IsValid());
    EXPECT_TRUE(harness.log().Contains("scene 'Nowhere' not found"));
    EXPECT_FALSE(harness.Load("BadJson").IsValid());
    EXPECT_TRUE(harness.log().Contains("BadJson.json: malformed JSON"));
    // A failed asynchronous load still becomes done, so code waiting on it does not hang. The
    // failure shows in succeeded.
    auto async = SceneManager::LoadSceneAsync("Nowhere");
    harness.Step(2);
    EXPECT_TRUE(async->isDone());
    EXPECT_FALSE(async->succeeded());
}

}  // namespace
}  // namespace engine
