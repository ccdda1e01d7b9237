// The testers and leftover components of the developer scenes: the routine tester's wait, the
// animation tester's time scale and event, the empty components loading from "TestersDev",
// and DebugTitle's direct load, which keeps the global scene.

#include <gtest/gtest.h>

#include "core/coroutines/GlobalCoroutineManager.h"
#include "devtools/AnimationTest.h"
#include "devtools/CoroutineTester.h"
#include "devtools/DebugTitle.h"
#include "devtools/DevSampleComponents.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

class DevTestersTest : public ::testing::Test {
protected:
    // The time scale is global and the animation tester changes it, so it is put back to 1 for the
    // tests that follow.
    ~DevTestersTest() override { engine::Time::set_timeScale(1); }
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}};
};

TEST_F(DevTestersTest, AClickWaitsOneSecondThenFinishesAndAnAbortSaysOnlySo) {
    auto* manager = engine::SceneObject::Create("Routines")->AddComponent<GlobalCoroutineManager>();
    auto* tester = engine::SceneObject::Create("Tester")->AddComponent<CoroutineTester>();
    // Lets the tester start and pick up the manager, which must already exist by then.
    harness.Step(1);
    ASSERT_EQ(tester->manager(), manager) << "the manager's instance, taken at start";
    harness.MouseButton(0, true, {10, 10});
    harness.Step(1);
    harness.MouseButton(0, false, {10, 10});
    // With the frame before the release, 51 frames have passed since the press and the wait must
    // still be running. The 15 more below make 66, by which time the second is over.
    harness.Step(50);
    EXPECT_FALSE(harness.log().Contains("Finish")) << "not before a second";
    harness.Step(15);
    EXPECT_EQ(harness.log().Count("Finish"), 1);

    harness.MouseButton(0, true, {10, 10});
    // The routine has to be running before it can be aborted, since `lastRun` must name this
    // second run and not the finished first one.
    harness.Step(2);
    manager->AbortCoroutine(tester->lastRun());
    // Longer than the 66 frames that were enough for the first run, so a wait that survived the
    // abort would have logged a second "Finish" by now.
    harness.Step(80);
    EXPECT_EQ(harness.log().Count("Abort"), 1);
    EXPECT_EQ(harness.log().Count("Finish"), 1) << "an aborted wait does not finish";
}

TEST_F(DevTestersTest, TheTestersSceneLoadsEveryComponentAndItsClipCallsTheTester) {
    ASSERT_TRUE(harness.Load("TestersDev").IsValid());
    EXPECT_NE(engine::FindFirstObjectOfType<CoroutineTester>(), nullptr);
    EXPECT_NE(engine::FindFirstObjectOfType<AnimationTest>(), nullptr);
    EXPECT_NE(engine::FindFirstObjectOfType<DebugTitle>(), nullptr);
    EXPECT_NE(engine::FindFirstObjectOfType<NewBehaviourScript>(), nullptr);
    // Qualified because a bare `Test` inside a fixture's body names GoogleTest's base class,
    // inherited as a member name.
    EXPECT_NE(engine::FindFirstObjectOfType<morvella::Test>(), nullptr);
    EXPECT_NE(engine::FindFirstObjectOfType<Counter>(), nullptr);
    EXPECT_NE(engine::FindFirstObjectOfType<BaseSectionSettingsObject>(), nullptr);
    EXPECT_NE(engine::FindFirstObjectOfType<Tavik::Levels::LevelReplaceSettingsObject>(), nullptr);
    EXPECT_NE(engine::FindFirstObjectOfType<LevelLoadTester>(), nullptr);
    EXPECT_NE(engine::FindFirstObjectOfType<Tavik::EditorExtentionSamples::SimpleReorderableList>(), nullptr);
    EXPECT_NE(engine::FindFirstObjectOfType<TemplatePreviewSample>(), nullptr);
    auto* people = engine::FindFirstObjectOfType<Users::CustomReorderableList>();
    ASSERT_NE(people, nullptr);
    ASSERT_EQ(people->list().size(), 2u) << "its fields load";
    EXPECT_EQ(people->list()[1].name, "Ben");
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0) << "every type and key known";
    // Enough frames to pass the event's one-second mark. The count is checked as "at least one",
    // so a clip that comes round again does no harm.
    harness.Step(70);
    EXPECT_GE(harness.log().Count("yey!"), 1) << "the clip's event at 1 s";
}

TEST_F(DevTestersTest, TheAnimationTesterSetsTheTimeScaleWhenEnabled) {
    engine::SceneObject* object = engine::SceneObject::Create("Tester");
    // Inactive before the component is added, so that enabling waits until `timeScale` has been
    // read. The scale is then checked on both sides of the activation: still 1 before, 0.25 after.
    object->SetActive(false);
    auto* tester = object->AddComponent<AnimationTest>();
    engine::ReadContext context("test");
    engine::ReadFields(nlohmann::json{{"timeScale", 0.25}}, *tester, context);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    object->SetActive(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
    tester->OnAnimationEvent();
    EXPECT_TRUE(harness.log().Contains("yey!"));
}

TEST_F(DevTestersTest, DebugTitleLoadsAloneButTheGlobalSceneStays) {
    ASSERT_TRUE(harness.Load("GlobalScene").IsValid());
    // Additive, so that both scenes are loaded together and the later load has one to replace and
    // one to keep.
    harness.Load("TestersDev", engine::LoadSceneMode::Additive);
    harness.Step(2);
    auto* title = engine::FindFirstObjectOfType<DebugTitle>();
    ASSERT_NE(title, nullptr);
    // Cleared so that the message checked below can only come from the call that follows.
    harness.log().Clear();
    // An unknown name is logged and loads nothing, so `title` is still there for the next call.
    title->LoadScene("Nowhere");
    EXPECT_TRUE(harness.log().Contains("there is no scene 'Nowhere'"));
    title->LoadScene("FormsDev");
    // Gives the load and the unloading time to finish. The tester scene goes with it, so `title`
    // must not be used from here on.
    harness.Step(2);
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("FormsDev").isLoaded());
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("TestersDev").IsValid()) << "replaced";
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("GlobalScene").isLoaded()) << "kept for the run";
}

}  // namespace
}  // namespace morvella::testing
