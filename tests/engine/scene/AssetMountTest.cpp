/*
 * Checks that a mounted folder adds files to the asset lookup and what stays after it is
 * unmounted. The fixture writes a template and a scene to a temporary folder, and the tests mount
 * it under a name with a list of the files it offers. Lookups then go by path without the
 * extension. Mounts are shared by the whole process, so the tests also cover that they go away
 * with their engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/Asset.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

namespace fs = std::filesystem;

class AssetMountTest : public ::testing::Test {
protected:
    AssetMountTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        mount = fs::temp_directory_path() / ("morvella-mount-" + std::to_string(::getpid()));
        fs::create_directories(mount / "templates");
        fs::create_directories(mount / "scenes");
        std::ofstream(mount / "templates/Mounted.json") << R"({"name": "FromMount", "components": []})";
        std::ofstream(mount / "scenes/OnlyMounted.json") << R"({"objects": [{"name": "InMount"}]})";
    }
    ~AssetMountTest() override {
        // Unmounted before the files go, so no mount is left pointing at a deleted folder. The
        // harness is a member and ends after this body.
        engine::Assets::UnmountAll();
        fs::remove_all(mount);
    }
    Harness harness;
    fs::path mount;
};

TEST_F(AssetMountTest, AMountIsLookedInBeforeTheFolderAndUnmountingKeepsWhatWasLoaded) {
    EXPECT_FALSE(engine::Assets::Exists("templates/Mounted"));
    engine::Assets::Mount("b", mount, {"templates/Mounted.json", "scenes/OnlyMounted.json"});
    EXPECT_TRUE(engine::Assets::Exists("templates/Mounted"));
    EXPECT_EQ(engine::Assets::FullPath("templates/Mounted"), (mount / "templates/Mounted").string());
    // Not in the mount's list, so the path falls back to the asset root.
    EXPECT_EQ(engine::Assets::FullPath("templates/Other"), engine::Assets::root() + "/templates/Other");
    auto loaded = engine::Assets::Get<engine::Template>("templates/Mounted");
    ASSERT_TRUE(loaded);

    EXPECT_TRUE(engine::Assets::Unmount("b"));
    EXPECT_FALSE(engine::Assets::Exists("templates/Mounted"));
    // The file can no longer be found, yet the template already loaded is still handed out, as the
    // same object.
    EXPECT_EQ(engine::Assets::Get<engine::Template>("templates/Mounted"), loaded);

    engine::Assets::Mount("b", mount, {"templates/Mounted.json"});
    // With true the loaded objects are dropped too, and with no mount to read from the next Get
    // comes back empty.
    engine::Assets::UnmountAll(true);
    EXPECT_FALSE(engine::Assets::Get<engine::Template>("templates/Mounted")) << "dropped with its objects";
}

TEST_F(AssetMountTest, SceneReadsSeeMounts) {
    EXPECT_FALSE(engine::SceneManager::SceneExists("OnlyMounted"));
    engine::Assets::Mount("s", mount, {"scenes/OnlyMounted.json"});
    EXPECT_TRUE(engine::SceneManager::SceneExists("OnlyMounted"));
    engine::SceneManager::LoadScene("OnlyMounted", engine::LoadSceneMode::Additive);
    harness.Step(1);
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("OnlyMounted").isLoaded());
}

// The inner scope ends the first engine before the second starts.
TEST(AssetMountEndTest, AnEnginesEndLeavesNoMountForTheNext) {
    {
        Harness harness;
        engine::Assets::Mount("left", fs::temp_directory_path(), {"templates/Left.json"});
        EXPECT_TRUE(engine::Assets::IsMounted("left"));
    }
    Harness next;
    EXPECT_FALSE(engine::Assets::IsMounted("left"));
    EXPECT_FALSE(engine::Assets::Exists("templates/Left"));
}

}  // namespace
}  // namespace morvella::testing
