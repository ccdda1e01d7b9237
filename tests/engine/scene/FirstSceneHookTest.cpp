/*
 * Checks that a hook run before the first scene can load another in its place, so that nothing of
 * the first one wakes, and that an object created with no scene loaded gets an untitled one
 * without a path.
 */
#include <gtest/gtest.h>

#include "engine/scene/Objects.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using morvella::testing::Journal;
using Lines = std::vector<std::string>;

TEST(FirstSceneHookTest, AHookMayReplaceTheFirstSceneBeforeAnythingWakes) {
    Journal().clear();
    Harness harness;
    // Added before Load, since it has to run before the first scene's objects wake.
    SceneManager::AddBeforeFirstSceneHook([] { SceneManager::LoadScene("Third"); });
    Scene first = harness.Load("Second");
    EXPECT_FALSE(first.IsValid()) << "the replaced scene is gone";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Third");
    EXPECT_EQ(FindObject("Second"), nullptr);
    harness.Step(1);
    EXPECT_EQ(Journal().front(), "Third.Awake");
    for (const std::string& line : Journal()) EXPECT_FALSE(line.starts_with("Second.")) << line;
}

TEST(FirstSceneHookTest, TheSceneMadeOnDemandIsNoSceneOfTheProject) {
    Harness harness;
    SceneObject* loose = SceneObject::Create("loose");
    EXPECT_EQ(loose->scene().name(), "Untitled");
    EXPECT_EQ(loose->scene().path(), "");
}

}  // namespace
}  // namespace engine
