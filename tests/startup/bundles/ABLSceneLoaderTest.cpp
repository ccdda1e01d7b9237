/*
 * Drives scene loads and unloads through operation objects, from a plain load to one that first
 * waits for an asset bundle. ABLSceneLoader hands out an operation and counts it as in progress;
 * the poller then advances it as the harness steps, and the result is read from isDone(), status()
 * and the log. The bundle cases build operations directly and call Update() themselves, so each
 * stage can be checked. The last tests start ABLInit, which makes the "ABL" object that carries
 * the loaders.
 */
#include "engine/scene/Objects.h"
#include "startup/StartupTestSupport.h"
#include "startup/bundles/ABLInit.h"
#include "startup/bundles/ABLSceneLoader.h"
#include "startup/bundles/AssetBundleLoader.h"
#include "startup/bundles/SceneLoadFromABOperation.h"
#include "startup/bundles/StreamingAssetsPath.h"

namespace morvella::testing {
namespace {

using ABL::ABLSceneLoader;
using ABL::LoadOperationStatus;
using ABL::SceneLoadOperation;
using engine::LoadSceneMode;
using engine::SceneManager;

// The poller is created before each test because the tests only step the engine and leave it to
// the poller to update the operations that TryLoadScene and TryUnloadScene hand out.
class ABLSceneLoaderTest : public StartupTest {
protected:
    void SetUp() override { ABL::ABLInit::CreatePoller(); }
    // Waits until no operation is in progress, for at most 20 frames (2.5 s at 1/8 s a frame). It
    // returns false when the limit is reached, so callers assert it.
    bool Settled() {
        return harness.StepUntil([] { return ABLSceneLoader::inProgressCount() == 0; }, 20);
    }
};

/// A bundle load the test finishes by hand.
class TestBundleOperation final : public ABL::ABLoadOperation {
public:
    // The name and address only fill the base class; nothing is fetched from them.
    TestBundleOperation() : ABLoadOperation("plain", "test://plain") {}
    void Finish(LoadOperationStatus status) {
        _isDone = true;
        _status = status;
    }
    // True means "call me again", the convention the scene operations follow too. It turns false
    // after Finish().
    bool Update() override { return !_isDone; }
    // Only noted, so a test can check that the scene operation lets go of its bundle load.
    void Dispose() override { disposed = true; }
    bool disposed = false;
};

// Each request is a load of its own: two operations, two log lines and two copies of the scene
// waking. Only the list of loaded names holds "Plain" once.
TEST_F(ABLSceneLoaderTest, TwoLoadsOfOneSceneAreTwoOperationsRecordedOnce) {
    std::shared_ptr<SceneLoadOperation> first, second;
    ASSERT_TRUE(ABLSceneLoader::TryLoadScene("Plain", first, LoadSceneMode::Additive));
    ASSERT_TRUE(ABLSceneLoader::TryLoadScene("Plain", second, LoadSceneMode::Additive));
    EXPECT_NE(first, second);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(first->status(), LoadOperationStatus::Successed);
    EXPECT_EQ(second->status(), LoadOperationStatus::Successed);
    EXPECT_EQ(ABLSceneLoader::loadedScenes(), std::vector<std::string>{"Plain"});
    EXPECT_EQ(harness.log().Count("Successed loading scene Plain"), 2);
    EXPECT_EQ(Woken(), (std::vector<std::string>{"Plain", "Plain"}));
    EXPECT_EQ(ABLSceneLoader::CheckSceneLoadingStatus("Plain"), ABL::SceneLoadingStatus::Successed);
    // A name that was never requested has a status of its own, distinct from a failed one.
    EXPECT_EQ(ABLSceneLoader::CheckSceneLoadingStatus("Map"), ABL::SceneLoadingStatus::HasNeverTried);
}

TEST_F(ABLSceneLoaderTest, AHeldLoadIsDoneAtNinetyPercentAndStaysDoneOnceReleased) {
    std::shared_ptr<SceneLoadOperation> op;
    ASSERT_TRUE(ABLSceneLoader::TryLoadScene("Plain", op, LoadSceneMode::Additive));
    // Has to come before the first step, while the scene cannot have been activated yet.
    op->SetAllowSceneActivation(false);
    ASSERT_TRUE(harness.StepUntil([&] { return op->isDone(); }, 10));
    EXPECT_EQ(op->status(), LoadOperationStatus::Successed);
    // A held load stops at 0.9 and already counts as done and successful. Done therefore means
    // ready to activate, and whoever needs the scene's objects must check isLoaded() as well.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    harness.Step(3);
    // The handle taken during the load stays good: the same variable reports the scene as loaded
    // after the release.
    engine::Scene plain = SceneManager::GetSceneByName("Plain");
    EXPECT_TRUE(plain.IsValid()) << "a loading scene is found by name";
    EXPECT_FALSE(plain.isLoaded());
    EXPECT_TRUE(Woken().empty());

    op->SetAllowSceneActivation(true);
    // One frame after the release is enough for the scene to load and its objects to wake.
    harness.Step(1);
    EXPECT_TRUE(plain.isLoaded());
    EXPECT_EQ(Woken(), std::vector<std::string>{"Plain"});
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->status(), LoadOperationStatus::Successed);
}

TEST_F(ABLSceneLoaderTest, ScenesThatCannotLoadEndWithInvalidArguments) {
    harness.ExpectErrors("Failed loading scene");
    harness.ExpectErrors("Broken.json: malformed JSON");
    // "Broken" exists but is not a readable scene file.
    for (std::string name : {"Nowhere", "Broken"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<SceneLoadOperation> op;
        // The request itself is accepted even for a scene that does not exist; the failure only
        // shows later, in the operation's status.
        ASSERT_TRUE(ABLSceneLoader::TryLoadScene(name, op, LoadSceneMode::Additive));
        ASSERT_TRUE(Settled());
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(op->status(), LoadOperationStatus::InvalidArgumentsErrorOccurred);
        EXPECT_TRUE(
            harness.log().Contains("Failed loading scene " + name + " (InvalidArgumentsErrorOccurred)"));
        EXPECT_EQ(ABLSceneLoader::CheckSceneLoadingStatus(name), ABL::SceneLoadingStatus::ErrorOccured);
    }
}

// The two refusals look different to a caller. An unknown scene gives false and no operation,
// while a scene still loading gives true and an operation that has already failed.
TEST_F(ABLSceneLoaderTest, UnloadsOfAnUnknownSceneAndOfOneStillLoading) {
    harness.ExpectErrors("Failed unloading scene Plain");
    std::shared_ptr<SceneLoadOperation> unload;
    EXPECT_FALSE(ABLSceneLoader::TryUnloadScene("Nowhere", unload));
    EXPECT_EQ(unload, nullptr);

    std::shared_ptr<SceneLoadOperation> load;
    ASSERT_TRUE(ABLSceneLoader::TryLoadScene("Plain", load, LoadSceneMode::Additive));
    // Keeps the scene in its loading state for as long as the test needs it there.
    load->SetAllowSceneActivation(false);
    harness.Step(2);
    ASSERT_TRUE(ABLSceneLoader::TryUnloadScene("Plain", unload));
    EXPECT_TRUE(unload->isDone()) << "done at once";
    EXPECT_EQ(unload->status(), LoadOperationStatus::InvalidArgumentsErrorOccurred);
    // The failure is set at the call, but its log line is looked for only after the poller has had
    // a frame.
    harness.Step(1);
    EXPECT_TRUE(harness.log().Contains("Failed unloading scene Plain (InvalidArgumentsErrorOccurred)"));

    // Releasing the hold shows that the refused unload did not cancel the load.
    load->SetAllowSceneActivation(true);
    harness.Step(1);
    EXPECT_TRUE(SceneManager::GetSceneByName("Plain").isLoaded()) << "the load went on";
}

TEST_F(ABLSceneLoaderTest, AnUnloadIsDoneOnlyOnceItsObjectsAreGoneAndIsNoLoad) {
    std::shared_ptr<SceneLoadOperation> load, unload;
    ASSERT_TRUE(ABLSceneLoader::TryLoadScene("Plain", load, LoadSceneMode::Additive));
    ASSERT_TRUE(Settled());
    // Taken before the unload starts. The reference turns false when the object is destroyed,
    // which the loop below uses to see the exact frame.
    engine::Ref<engine::SceneObject> plain = engine::FindObject("Plain");
    ASSERT_TRUE(plain);

    ASSERT_TRUE(ABLSceneLoader::TryUnloadScene("Plain", unload));
    EXPECT_FALSE(unload->isDone());
    // Compared on each frame, so an operation that reports done a frame before or after the
    // objects go would fail. The limit of 5 frames ends the loop if it never does.
    for (int frame = 0; frame < 5 && !unload->isDone(); ++frame) {
        harness.Step(1);
        EXPECT_EQ(unload->isDone(), !plain) << "done exactly when the objects are gone";
    }
    ASSERT_TRUE(unload->isDone());
    EXPECT_EQ(unload->status(), LoadOperationStatus::Successed);
    harness.Step(1);
    EXPECT_TRUE(harness.log().Contains("Successed unloading scene Plain"));
    // The one line comes from the load at the start of the test.
    EXPECT_EQ(harness.log().Count("Successed loading scene Plain"), 1)
        << "the unload is not logged as a load";
}

TEST_F(ABLSceneLoaderTest, BundleSceneLoads) {
    // The bundle fails: no engine load starts.
    auto failing = std::make_shared<TestBundleOperation>();
    ABL::SceneLoadFromABOperation fromFailed("Plain", LoadSceneMode::Additive, failing);
    EXPECT_TRUE(fromFailed.Update()) << "waits for its bundle";
    // The bundle's own error is not passed on: a networking failure comes out of the scene
    // operation as LoadingAssetBundleErrorOccured.
    failing->Finish(LoadOperationStatus::NetworkingErrorOccurred);
    EXPECT_FALSE(fromFailed.Update());
    EXPECT_EQ(fromFailed.status(), LoadOperationStatus::LoadingAssetBundleErrorOccured);
    EXPECT_EQ(fromFailed.loadSceneOp(), nullptr);
    // On failure the bundle load is disposed and then dropped, which the null abLoadOperation()
    // below confirms.
    EXPECT_TRUE(failing->disposed);
    EXPECT_EQ(fromFailed.abLoadOperation(), nullptr);

    // A hold asked for before the bundle arrives applies to the engine's load.
    auto arriving = std::make_shared<TestBundleOperation>();
    ABL::SceneLoadFromABOperation held("Plain", LoadSceneMode::Additive, arriving);
    // There is no engine load to hold yet, so the operation has to remember the request and apply
    // it when it starts one.
    held.SetAllowSceneActivation(false);
    arriving->Finish(LoadOperationStatus::Successed);
    // This update sees the finished bundle and starts the engine's load; true says that load is
    // still to be waited for.
    EXPECT_TRUE(held.Update());
    ASSERT_NE(held.loadSceneOp(), nullptr);
    EXPECT_FALSE(held.loadSceneOp()->allowSceneActivation());
    // Ends although the scene is held, because a held load counts as done once it is ready to
    // activate.
    ASSERT_TRUE(harness.StepUntil([&] { return !held.Update(); }, 10));
    EXPECT_EQ(held.status(), LoadOperationStatus::Successed);
    harness.Step(2);
    EXPECT_FALSE(SceneManager::GetSceneByName("Plain").isLoaded());
    held.SetAllowSceneActivation(true);
    harness.Step(1);
    EXPECT_TRUE(SceneManager::GetSceneByName("Plain").isLoaded());

    // Without a bundle load to wait for, the first update ends the operation with an error instead
    // of waiting.
    ABL::SceneLoadFromABOperation orphan("Plain", LoadSceneMode::Additive, nullptr);
    EXPECT_FALSE(orphan.Update());
    EXPECT_EQ(orphan.status(), LoadOperationStatus::InvalidArgumentsErrorOccurred);
}

// The fixture makes the poller but no bundle loader, so a scene wanted from a bundle cannot be
// had. With the fallback off, the refusal comes at the call, with no operation.
TEST_F(ABLSceneLoaderTest, WithoutTheFallbackASceneWhoseBundleCannotLoadIsRefused) {
    ABLSceneLoader::set_allowAssetBundle(true);
    ABLSceneLoader::set_allowFallbackBuildSettings(false);
    std::shared_ptr<SceneLoadOperation> op;
    EXPECT_FALSE(ABLSceneLoader::TryLoadScene("Plain", op, LoadSceneMode::Additive));
    EXPECT_EQ(op, nullptr);
    // The bundle is named "plain" in lower case, although the scene asked for is "Plain".
    EXPECT_TRUE(harness.log().Contains("[ABL] CreatingLoadOperationError:plain"));

    // The same request is now accepted, so the fallback alone made the difference.
    ABLSceneLoader::set_allowFallbackBuildSettings(true);
    EXPECT_TRUE(ABLSceneLoader::TryLoadScene("Plain", op, LoadSceneMode::Additive));
}

TEST_F(ABLSceneLoaderTest, SceneBundleNames) {
    struct Case {
        const char* bundleName;
        const char* prefix;
        const char* expected;
    };
    // A set bundle name takes the place of the scene's name, and the prefix goes in front of
    // whichever is used: "sc_" with "scenes" gives "sc_scenes", and with no name set "sc_Map".
    for (const Case& c : {Case{"", "", "Map"}, Case{"scenes", "", "scenes"}, Case{"", "sc_", "sc_Map"},
                          Case{"scenes", "sc_", "sc_scenes"}}) {
        ABLSceneLoader::set_sceneAssetBundleName(c.bundleName);
        ABLSceneLoader::set_sceneAssetBundlePrefix(c.prefix);
        EXPECT_EQ(ABLSceneLoader::SolveAssetBundleName("Map"), c.expected);
    }
}

class ABLInitTest : public StartupTest {
protected:
    ABL::ABLInit* Init() { return engine::SceneObject::Create("init")->AddComponent<ABL::ABLInit>(); }
};

TEST_F(ABLInitTest, WithoutASettingsFileThereIsNoBundleLoader) {
    ABL::ABLInit* init = Init();
    init->StartRoutine(init->InitializeABL());
    // Looked up without a step in between, so the routine must create the object before its first
    // wait.
    engine::SceneObject* abl = engine::FindObject("ABL");
    ASSERT_NE(abl, nullptr) << "made at once";
    EXPECT_NE(abl->GetComponent<ABLSceneLoader>(), nullptr);
    EXPECT_EQ(abl->GetComponent<ABL::AssetBundleLoader>(), nullptr);
    // Bundles are allowed even though no bundle loader was added; the fallback is what lets the
    // load of "Map" below succeed.
    EXPECT_TRUE(ABLSceneLoader::allowAssetBundle());
    EXPECT_TRUE(ABLSceneLoader::allowFallbackBuildSettings());

    harness.Load("Plain");
    EXPECT_EQ(engine::FindObject("ABL"), abl) << "kept across scene loads";
    std::shared_ptr<SceneLoadOperation> op;
    ASSERT_TRUE(ABLSceneLoader::TryLoadScene("Map", op, LoadSceneMode::Additive));
    ASSERT_TRUE(harness.StepUntil([&] { return op->isDone(); }, 10));
    EXPECT_EQ(op->status(), LoadOperationStatus::Successed);
    EXPECT_FALSE(harness.log().Contains("Failed to initialize AssetBundle Loader."));
}

TEST_F(ABLInitTest, BundlesSwitchedOnWithoutBundlesAddTheLoaderAndScenesStillLoadFromTheAssets) {
    // abl/on has the settings but no AssetBundle folder.
    harness.ExpectErrors("no such bundle file");
    harness.ExpectErrors("Failed loading asset bundle. : LoadingAssetBundleErrorOccured");
    // Must come before InitializeABL, which reads the settings from the folder set at that moment.
    engine::Files::SetAssetFolder(kStartupAssets + "/abl/on");
    ABL::ABLInit* init = Init();
    init->StartRoutine(init->InitializeABL());
    // The result is not checked here, since the log check below fails if the message has not come
    // within 10 frames.
    harness.StepUntil([&] { return harness.log().Contains("Failed to initialize AssetBundle Loader."); }, 10);
    engine::SceneObject* abl = engine::FindObject("ABL");
    ASSERT_NE(abl, nullptr);
    // The loader component stays on the object even though its initialization failed.
    EXPECT_NE(abl->GetComponent<ABL::AssetBundleLoader>(), nullptr);
    EXPECT_TRUE(harness.log().Contains("Failed to initialize AssetBundle Loader."));
    EXPECT_EQ(ABL::AssetBundleLoader::assetBundleURIRoot(),
              ABL::StreamingAssetsPath::GetRootPathOnLinux() + "AssetBundle/");

    std::shared_ptr<SceneLoadOperation> op;
    // Bundles are switched on but none can be loaded, so this success depends on the fallback.
    ASSERT_TRUE(ABLSceneLoader::TryLoadScene("Plain", op, LoadSceneMode::Additive));
    ASSERT_TRUE(harness.StepUntil([&] { return op->isDone(); }, 10));
    EXPECT_EQ(op->status(), LoadOperationStatus::Successed);
}

}  // namespace
}  // namespace morvella::testing
