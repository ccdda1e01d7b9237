/*
 * Drives scene managers by name and checks which areas end up active and which calls those areas
 * hear. The long test loads one manager from a scene file, and its steps run on from each other:
 * each change starts from the state the last one left, so the counters add up and a step moved or
 * removed shifts the totals at the end. The short test builds a manager in code, with no records
 * and no initial name, and checks that it stays without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "chain/MVSceneManager.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "support/Harness.h"

namespace morvella {

// An in-scene area that counts the calls it hears.
class CountingScene : public MVScene {
public:
    int entered = 0, exited = 0, reentered = 0;
    void OnEnterScene() override {
        // Counting comes on top of the base handler, which still runs, so an area under test
        // behaves as a plain MVScene does on entry.
        ++entered;
        MVScene::OnEnterScene();
    }
    void OnExitScene() override {
        ++exited;
        MVScene::OnExitScene();
    }
    // Unlike the other two this doesn't forward to the base, so a re-entry does nothing here but
    // count.
    void OnReenterScene() override { ++reentered; }
};
// The areas are created by loading a scene, so the type has to be registered before the load can
// find it by name.
MV_REGISTER_COMPONENT(CountingScene);

namespace {

using engine::SceneObject;

class SceneManagerTest : public ::testing::Test {
protected:
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
};

TEST_F(SceneManagerTest, LeavesEntersReentersOrIgnoresByName) {
    const engine::Scene scene = harness.Load("SceneSwitch");
    auto* manager = engine::FindObject("Switch")->GetComponent<MVSceneManager>();
    // Walks the roots itself because engine::FindObject skips inactive objects, and MainArea
    // starts inactive. Only root objects are compared, and an unknown name gives null.
    auto find = [&](const std::string& name) -> SceneObject* {
        for (SceneObject* root : scene.GetRootObjects())
            if (root->name() == name) return root;
        return nullptr;
    };
    SceneObject* titleArea = find("TitleArea");
    SceneObject* mainArea = find("MainArea");
    SceneObject* logo = find("Logo");
    SceneObject* button = find("Button");
    auto* titleScene = titleArea->GetComponent<CountingScene>();
    auto* mainScene = mainArea->GetComponent<CountingScene>();

    // Woken into its initial scene.
    EXPECT_EQ(manager->currentSceneName(), "Title");
    EXPECT_EQ(manager->currentScene(), titleScene);
    EXPECT_TRUE(titleArea->activeSelf());
    EXPECT_TRUE(logo->activeSelf());
    EXPECT_FALSE(mainArea->activeSelf());

    // The logo tells the order apart. Were Main entered before Title was left, leaving Title would
    // switch the logo off again.
    manager->ChangeScene("Main", false);
    EXPECT_EQ(manager->currentSceneName(), "Main");
    EXPECT_EQ(manager->currentScene(), mainScene) << "the first record of a name wins";
    EXPECT_FALSE(titleArea->activeSelf());
    EXPECT_TRUE(mainArea->activeSelf());
    EXPECT_TRUE(logo->activeSelf()) << "left first, then entered";
    EXPECT_TRUE(button->activeSelf());

    // Asking for the current name with false is ignored. With true the area hears a re-entry only,
    // without an exit or a second entry.
    manager->ChangeScene("Main", false);
    EXPECT_EQ(mainScene->entered, 1);
    EXPECT_EQ(mainScene->reentered, 0);
    manager->ChangeScene("Main", true);
    EXPECT_EQ(mainScene->entered, 1);
    EXPECT_EQ(mainScene->exited, 0);
    EXPECT_EQ(mainScene->reentered, 1);

    // An unregistered name is logged and rejected before the current scene is left, so Main stays
    // active.
    manager->ChangeScene("Nowhere", false);
    EXPECT_TRUE(harness.log().Contains("[Nowhere]という名前のシーンは登録されていません。"));
    EXPECT_EQ(manager->currentSceneName(), "Main");
    EXPECT_TRUE(mainArea->activeSelf());

    // This change stops halfway: Main is exited, yet it remains current by both name and pointer.
    manager->ChangeScene("Empty", false);
    EXPECT_FALSE(mainArea->activeSelf()) << "the old scene leaves";
    EXPECT_EQ(manager->currentSceneName(), "Main") << "and stays current by name";
    EXPECT_EQ(manager->currentScene(), mainScene);

    // Main is still current after the halted change, so it hears its second exit here although its
    // area is already off.
    manager->ChangeScene("Title", false);
    EXPECT_TRUE(titleArea->activeSelf());
    manager->ChangeScene("", false);
    EXPECT_FALSE(titleArea->activeSelf());
    EXPECT_EQ(manager->currentSceneName(), "");
    EXPECT_EQ(manager->currentScene(), titleScene) << "the scene stays set after leaving";
    // One entry from waking and one from the return to Title.
    EXPECT_EQ(titleScene->entered, 2);
    EXPECT_EQ(titleScene->exited, 2) << "left for Main, then on the empty name";
    EXPECT_EQ(mainScene->exited, 2) << "still current when Title was entered, so it left again";
    // Title is no longer loaded although currentScene() still points at it, so a set pointer
    // doesn't mean a loaded scene.
    EXPECT_FALSE(manager->IsLoaded("Title"));
}

// With no records to search, a lookup by name answers null instead of failing.
TEST_F(SceneManagerTest, AnEmptyInitialNameEntersNothing) {
    auto* manager = SceneObject::Create("Switch")->AddComponent<MVSceneManager>();
    EXPECT_EQ(manager->currentScene(), nullptr);
    EXPECT_EQ(manager->currentSceneName(), "");
    EXPECT_EQ(manager->GetSceneRecord("Title"), nullptr);
}

}  // namespace
}  // namespace morvella
