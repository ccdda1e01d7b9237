/*
 * Drives the bundle loader through its normal life against a packed local folder: initialising,
 * loading, mirroring, unloading and releasing. Each fixture test starts with an initialised
 * loader, requests operations by bundle name, steps frames until they settle, then compares the
 * operation's status with the loader's own record and with what is mounted. Those three can
 * differ, and several tests exist to pin down where. The loader's state is static, so order
 * matters: caching must be enabled before initialisation, and a bundle unloaded through the loader
 * cannot simply be loaded again.
 */
#include "engine/platform/AssetBundle.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Template.h"
#include "startup/bundles/ABLState.h"
#include "startup/bundles/ABOperations.h"
#include "startup/bundles/BundleTestSupport.h"

namespace morvella::testing {
namespace {

using ABL::AssetBundleLoader;
using ABL::LoadingStatus;
using ABL::LoadOperationStatus;

// Initialisation reads the packed files through the loader just added, so the three steps of
// SetUp() keep this order. If the ASSERT fails, GoogleTest skips the test body, so the tests can
// use the manifest without checking it.
class AssetBundleLoaderTest : public BundleTest {
protected:
    void SetUp() override {
        Pack();
        AddLoader(bundles().string());
        ASSERT_TRUE(Initialize());
    }
};

TEST_F(AssetBundleLoaderTest, InitialisesFromAFolderWithTheSpecifiedLines) {
    for (const char* line :
         {"Began to Initialize Asset bundle loader", "assetbundlemanifest : True",
          "Finished loading asset bundle manifest successful.",
          "Finished loading asset bundle report successful.", "Time stamp 1700000000, Total size: "})
        EXPECT_TRUE(harness.log().Contains(line)) << line;
    EXPECT_EQ(AssetBundleLoader::manifest()->GetAllAssetBundles(), (std::vector<std::string>{"b", "a", "c"}));
    // "a" depends on "b", while "c" depends on nothing; the tests below choose their bundle by
    // this.
    EXPECT_EQ(*AssetBundleLoader::GetAllDependencies("a"), std::vector<std::string>{"b"});
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("Linux", false), LoadingStatus::LoadedWithSuccessed);
    EXPECT_TRUE(AssetBundleLoader::Find("Linux")->loaded) << "the manifest operation passes its record on";
    EXPECT_FALSE(engine::Assets::IsMounted("Linux")) << "the manifest bundle is read, never mounted";
}

TEST_F(AssetBundleLoaderTest, ABundleWithItsDependencyLoadsBothAndCountsTwice) {
    std::shared_ptr<ABL::ABLoadOperation> op;
    // The request says "A" but the records are kept under "a": the loader matches the name without
    // regard to case.
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("A", op, true, true));
    // Both are marked as loading by the request itself, before any frame has run. A second request
    // in the same frame can therefore see that a load is under way.
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("a", false), LoadingStatus::Loading);
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("b", false), LoadingStatus::Loading);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(op->status(), LoadOperationStatus::Successed);
    ASSERT_TRUE(op->loaded());
    EXPECT_EQ(op->loaded()->assetBundleName, "a");
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("a", false), LoadingStatus::LoadedWithSuccessed);
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("b", false), LoadingStatus::LoadedWithSuccessed);
    EXPECT_EQ(Count("a"), 2) << "the main load and the combined one are both processed";
    EXPECT_EQ(Count("b"), 1);
    EXPECT_EQ(harness.log().Count("Successed downloading bundle a from "), 2);
    EXPECT_TRUE(engine::Assets::IsMounted("a"));
    EXPECT_TRUE(engine::Assets::IsMounted("b"));
    EXPECT_TRUE(engine::Assets::Get<engine::Template>("templates/shared/Thing"));
}

TEST_F(AssetBundleLoaderTest, ASecondRequestWhileLoadingMirrorsTheFirst) {
    std::shared_ptr<ABL::ABLoadOperation> first, second;
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("c", first, false, false));
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("c", second, false, false));
    EXPECT_TRUE(dynamic_cast<ABL::DummyABLoadOperation*>(second.get()));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(first->status(), LoadOperationStatus::Successed);
    EXPECT_EQ(second->status(), LoadOperationStatus::Successed);
    EXPECT_EQ(first->loaded(), second->loaded());
    EXPECT_EQ(Count("c"), 2);
}

TEST_F(AssetBundleLoaderTest, AnEmptyDependencyListGivesAnEmptyGroupThatSucceeds) {
    std::shared_ptr<ABL::ABLoadOperation> op;
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("c", op, true, false));
    auto* combined = dynamic_cast<ABL::ABDownloadWithDependenciesOperation*>(op.get());
    ASSERT_TRUE(combined);
    // The combined operation is created even without dependencies. Its empty group counts as done
    // and successful, so it cannot hold up or fail the main load.
    EXPECT_TRUE(combined->dependenciesOp()->operations().empty());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(op->status(), LoadOperationStatus::Successed);
    EXPECT_EQ(op->loaded()->assetBundleName, "c");
}

TEST_F(AssetBundleLoaderTest, ASceneHeldOnlyInABundleLoadsOnceMounted) {
    harness.ExpectErrors("Failed loading scene Held");
    std::shared_ptr<ABL::SceneLoadOperation> scene;
    ABL::ABLSceneLoader::set_allowAssetBundle(true);
    ABL::ABLSceneLoader::set_allowFallbackBuildSettings(true);
    // The request is accepted although the scene cannot be found yet; the failure shows only in
    // the operation's status once it is done.
    ASSERT_TRUE(ABL::ABLSceneLoader::TryLoadScene("Held", scene, engine::LoadSceneMode::Additive));
    ASSERT_TRUE(harness.StepUntil([&] { return scene->isDone(); }, 10));
    EXPECT_EQ(scene->status(), LoadOperationStatus::InvalidArgumentsErrorOccurred) << "not in the folder";

    std::shared_ptr<ABL::ABLoadOperation> op;
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("c", op, true, false));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(ABL::ABLSceneLoader::TryLoadScene("Held", scene, engine::LoadSceneMode::Additive));
    ASSERT_TRUE(harness.StepUntil([&] { return scene->isDone(); }, 10));
    // The objects' waking is checked after two more frames, not straight after the operation
    // reports that it is done.
    harness.Step(2);
    EXPECT_EQ(scene->status(), LoadOperationStatus::Successed);
    EXPECT_EQ(Woken(), std::vector<std::string>{"Held"});
}

TEST_F(AssetBundleLoaderTest, UnloadsAreRefusedUnlessLoadedAndALoadAfterAnUnloadIsRefused) {
    std::shared_ptr<ABL::ABUnloadOperation> unload;
    EXPECT_FALSE(AssetBundleLoader::TryUnloadAssetBundle("c", unload, false, false));
    EXPECT_EQ(harness.log().Count("[ABL] CreatingUnloadOperationError:c"), 1);
    EXPECT_FALSE(AssetBundleLoader::TryUnloadAssetBundle("c", unload, true, false));
    EXPECT_EQ(harness.log().Count("[ABL] CreatingUnloadOperationError:c"), 2);
    // The two refusals log the same text, so only the level can tell them apart: of the two lines,
    // just the one from the plain unload is a warning.
    int warnings = 0;
    for (const auto& line : harness.log().lines())
        if (line.message == "[ABL] CreatingUnloadOperationError:c" && line.level == engine::LogLevel::Warning)
            ++warnings;
    EXPECT_EQ(warnings, 1) << "the combined refusal logs at information level";

    std::shared_ptr<ABL::ABLoadOperation> op;
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("a", op, true, false));
    ASSERT_TRUE(Settled());
    // Unloading with dependencies takes "b" along, as the status checks show; both records move to
    // unloaded although the mounts remain.
    ASSERT_TRUE(AssetBundleLoader::TryUnloadAssetBundle("a", unload, true, false));
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("a", false), LoadingStatus::Unloading);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(unload->status(), LoadOperationStatus::Successed);
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("a", false), LoadingStatus::UnloadedWithSuccessed);
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("b", false), LoadingStatus::UnloadedWithSuccessed);
    EXPECT_TRUE(engine::Assets::IsMounted("a")) << "an unload through the loader only records state";

    harness.log().Clear();
    // The unloaded record of "a" stands in the way of a new load. The refusal comes back as false
    // at once, with no operation to wait for.
    EXPECT_FALSE(AssetBundleLoader::TryLoadAssetBundle("a", op, false, false));
    EXPECT_TRUE(harness.log().Contains("[ABL] CreatingLoadOperationError:a"));
}

TEST_F(AssetBundleLoaderTest, ReleasingEverythingDropsMountsCachedAssetsAndTheManifest) {
    std::shared_ptr<ABL::ABLoadOperation> op;
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("b", op, false, false));
    ASSERT_TRUE(Settled());
    auto thing = engine::Assets::Get<engine::Template>("templates/shared/Thing");
    ASSERT_TRUE(thing);

    // Unlike an unload through the loader, this really removes the mount. The asset fetched
    // earlier stays cached, so the next Get returns the same object.
    op->loaded()->ReleaseAssetBundle();
    EXPECT_FALSE(engine::Assets::IsMounted("b"));
    EXPECT_EQ(engine::Assets::Get<engine::Template>("templates/shared/Thing"), thing)
        << "unmounting keeps what was loaded";

    AssetBundleLoader::ReleaseAllLoadedAssetBundles();
    EXPECT_FALSE(AssetBundleLoader::IsInitialized());
    EXPECT_EQ(AssetBundleLoader::GetCountWithAssetBundleStatus(LoadingStatus::LoadedWithSuccessed), 0);
    // Releasing erases the records instead of marking them unloaded, so "b" is back to the state
    // before its first load.
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("b", false), LoadingStatus::HasNeverLoaded);
}

TEST_F(AssetBundleLoaderTest, UnloadingWithObjectsDropsTheCachedAssets) {
    std::shared_ptr<ABL::ABLoadOperation> op;
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("b", op, false, false));
    ASSERT_TRUE(Settled());
    // The asset has to be fetched first so that it is in the cache; otherwise the checks below
    // would prove only that the mount is gone.
    ASSERT_TRUE(engine::Assets::Get<engine::Template>("templates/shared/Thing"));
    // Passing true drops loaded assets along with the mounts, whereas releasing a single bundle in
    // the test above keeps them.
    engine::AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_FALSE(engine::Assets::Exists("templates/shared/Thing"));
    EXPECT_FALSE(engine::Assets::Get<engine::Template>("templates/shared/Thing"));
}

TEST_F(AssetBundleLoaderTest, CachingEnabledLateIsRefusedWithItsLine) {
    harness.ExpectErrors("Should set to enabled before initialization is called.");
    // SetUp() has already initialised the loader, so this call comes too late: it logs the error
    // and leaves the setting off.
    AssetBundleLoader::EnableCaching();
    EXPECT_FALSE(AssetBundleLoader::useCaching());
    EXPECT_TRUE(harness.log().Contains("Should set to enabled before initialization is called."));
}

// A plain TEST, so no bundles are packed and no loader is added.
TEST(AssetBundleLoaderOffTest, WithBundlesOffEveryStatusIsNeverLoaded) {
    Harness harness;
    EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("scene_map", true), LoadingStatus::HasNeverLoaded);
    // Zero, although the query above answers HasNeverLoaded: that is the reply for a name without
    // a record, and the count covers existing records only.
    EXPECT_EQ(AssetBundleLoader::GetCountWithAssetBundleStatus(LoadingStatus::HasNeverLoaded), 0);
    EXPECT_FALSE(AssetBundleLoader::IsInitialized());
}

}  // namespace
}  // namespace morvella::testing
