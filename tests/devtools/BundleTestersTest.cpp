// The asset-bundle demo and its loader tests over the demo bundle set (packed from assets/
// by the project's packer into a temporary folder), and the two small experiments: the
// swinging mover and the random generator's saved state.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "core/save/SaveDataStream.h"
#include "devtools/ABLDemo.h"
#include "devtools/TestAssetBundle.h"
#include "devtools/TestDownloadFromWeb.h"
#include "devtools/tavik/SinMovePosition.h"
#include "devtools/tavik/TestRandom.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebService.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "startup/SceneBooter.h"
#include "startup/bundles/ABLInit.h"
#include "startup/bundles/ABLSceneLoader.h"
#include "startup/bundles/AssetBundleLoader.h"
#include "startup/bundles/BundlePacker.h"
#include "support/Harness.h"
#include "support/TestCertificates.h"
#include "support/TestServer.h"

namespace morvella {
namespace {

namespace fs = std::filesystem;
using ABL::AssetBundleLoader;
using ABL::LoadingStatus;

// The game's assets, the demo set packed into work/AssetBundle, and the read-only asset folder
// moved to `work` so the run-time settings written there are the ones read.
class BundleDemoTest : public ::testing::Test {
protected:
    // The harness starts on the real assets, and only then is the asset folder moved to `work`.
    // The checks use EXPECT because a constructor can't contain the fatal ASSERT macros.
    BundleDemoTest()
        : harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0}) {
        static int serial = 0;
        // The process id keeps test programs that run side by side apart, and the serial number
        // the tests within one. The first fixture of process 4242 gets a folder ending in 4242-0.
        work = fs::temp_directory_path() /
               ("morvella-bundle-demo-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        // Process ids are reused, so a folder of the same name may be left from an earlier run,
        // with settings that would switch bundles on too early.
        fs::remove_all(work);
        fs::create_directories(work);
        // Has to be remembered before the folder is changed, since the destructor puts it back.
        _assetFolder = engine::Files::AssetFolder();
        engine::Files::SetAssetFolder(work);
        ABL::BundleDefinition definition;
        std::string error;
        // The definition lies beside the real assets, so its path starts from the build's constant
        // and not from the asset folder, which already points to `work`.
        EXPECT_TRUE(ABL::BundleDefinition::TryRead(
            fs::path(MORVELLA_GAME_ASSETS) / "../tools/devtools/demo-bundles.json", definition, error))
            << error;
        // The set ends up in a Linux folder below work/AssetBundle, and the tests reach into it
        // directly to damage, load or serve single bundles.
        EXPECT_TRUE(ABL::BundlePacker::TryPack(definition, MORVELLA_GAME_ASSETS, work / "AssetBundle", error,
                                               nullptr, 1700000000))
            << error;
        // InitializeABL changes these two static flags when bundles are on, so their values are
        // kept for the destructor to restore.
        _fallback = ABL::ABLSceneLoader::allowFallbackBuildSettings();
        _allowBundles = ABL::ABLSceneLoader::allowAssetBundle();
    }
    // Puts the process-wide flags and asset folder back for later tests, whatever this one did.
    // The error code keeps a failed delete from throwing out of a destructor.
    ~BundleDemoTest() override {
        ABL::ABLSceneLoader::set_allowFallbackBuildSettings(_fallback);
        ABL::ABLSceneLoader::set_allowAssetBundle(_allowBundles);
        engine::Files::SetAssetFolder(_assetFolder);
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }

    /// The run-time settings: bundles on, from the packed folder.
    void BundlesOn() {
        // The file is read from the asset folder, which is `work` here, so it must be written
        // before InitializeABL is called. The path goes into the JSON unescaped, which holds as
        // long as it has no quotes or backslashes.
        engine::Files::TryWriteReplacing(
            work / "ABLRuntimeSettings",
            R"({"_useAssetBundle": true, "_locationURI": {"location": 1, "localURI": ")" +
                (work / "AssetBundle").string() + R"("}})",
            engine::FileMode::Shared);
    }
    /// "BundleDev" with the scene loader's poller, as the boot would leave it.
    ABLDemo* LoadDemo() {
        // The poller and the loader are made first, so they are there when the scene's own
        // components start. Loading additively leaves that object in place. The result can be
        // null, so callers assert it.
        engine::SceneObject* abl = ABL::ABLInit::CreatePoller();
        abl->AddComponent<AssetBundleLoader>();
        harness.Load("BundleDev", engine::LoadSceneMode::Additive);
        harness.Step(2);
        return engine::FindFirstObjectOfType<ABLDemo>();
    }
    // A label that isn't found gives "missing", which matches none of the expected counts and says
    // in the failure what went wrong.
    static std::string Label(const char* name) {
        engine::SceneObject* o = engine::FindObject(std::string("BundleDev/") + name);
        return o ? o->GetComponent<engine::Text>()->text() : "missing";
    }
    // Unlike a bare run of steps, this sleeps a millisecond after each one, so work outside the
    // frame loop, such as the local server's replies, gets real time to finish.
    template <class F>
    bool StepUntil(F done, int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static bool IsLoaded(const char* scene) { return engine::SceneManager::GetSceneByName(scene).isLoaded(); }

    testing::Harness harness;
    fs::path work;

private:
    fs::path _assetFolder;
    bool _fallback = false;
    bool _allowBundles = false;
};

TEST_F(BundleDemoTest, InitializeDoesNothingWithBundlesOffAndSetsTheLoaderUpWithThemOn) {
    ABLDemo* demo = LoadDemo();
    ASSERT_TRUE(demo);
    // The loader's root and flags are static, so the test compares with what it finds here instead
    // of assuming defaults.
    const std::string root = AssetBundleLoader::assetBundleURIRoot();
    const bool fallback = ABL::ABLSceneLoader::allowFallbackBuildSettings();
    const bool allowBundles = ABL::ABLSceneLoader::allowAssetBundle();
    EXPECT_EQ(Label("Root"), root);
    EXPECT_EQ(Label("Loaded"), "0");
    EXPECT_FALSE(Label("CachePath").empty());
    // stoull throws if the label doesn't start with a number, which also fails the test.
    EXPECT_GT(std::stoull(Label("CacheMax")), 0u) << "free bytes as a decimal count";
    // No settings file has been written yet, and that counts as bundles off.
    demo->InitializeABL();
    harness.Step(5);
    EXPECT_EQ(AssetBundleLoader::assetBundleURIRoot(), root) << "bundles off: nothing changes";
    EXPECT_EQ(Label("Root"), root);
    EXPECT_FALSE(AssetBundleLoader::IsInitialized());
    EXPECT_EQ(ABL::ABLSceneLoader::allowFallbackBuildSettings(), fallback);
    EXPECT_EQ(ABL::ABLSceneLoader::allowAssetBundle(), allowBundles);

    BundlesOn();
    demo->InitializeABL();
    // No step has run since the call, so these checks separate what it does at once, the root, its
    // label and the flags, from the initialization, which needs frames. The root gains a closing
    // slash that the settings didn't have.
    EXPECT_FALSE(AssetBundleLoader::IsInitialized()) << "started, not waited for";
    EXPECT_EQ(AssetBundleLoader::assetBundleURIRoot(), (work / "AssetBundle").string() + "/");
    EXPECT_EQ(Label("Root"), AssetBundleLoader::assetBundleURIRoot());
    EXPECT_TRUE(ABL::ABLSceneLoader::allowAssetBundle());
    EXPECT_FALSE(ABL::ABLSceneLoader::allowFallbackBuildSettings());
    EXPECT_TRUE(StepUntil([] { return AssetBundleLoader::IsInitialized(); }));
}

// The five counts as the demo's labels show them.
struct Counts {
    // Kept as text, because the labels are compared as they are shown. A label that isn't there
    // then appears as "missing" instead of failing a conversion.
    std::string loaded, loading, unloaded, unloading, failed;
    bool operator==(const Counts&) const = default;
};
// GoogleTest finds this operator through the type's namespace and uses it to print both sides when
// a comparison fails.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.loaded << " loaded, " << c.loading << " loading, " << c.unloaded << " unloaded, "
               << c.unloading << " unloading, " << c.failed << " failed";
}

TEST_F(BundleDemoTest, CountsFollowALoadAnUnloadAndAFailure) {
    BundlesOn();
    ABLDemo* demo = LoadDemo();
    ASSERT_TRUE(demo);
    demo->InitializeABL();
    ASSERT_TRUE(StepUntil([] { return AssetBundleLoader::IsInitialized(); }));
    auto shown = [] {
        return Counts{Label("Loaded"), Label("Loading"), Label("Unloaded"), Label("Unloading"),
                      Label("Failed")};
    };
    // Waits for the bundle loader and the scene loader to go idle, and then for the labels to
    // catch up: 15 steps of a 60th of a second are 0.25 s, just over one refresh. If the wait runs
    // out, the counts checked next will show it.
    auto settle = [&] {
        StepUntil([] {
            return AssetBundleLoader::inProgressCount() == 0 && ABL::ABLSceneLoader::inProgressCount() == 0;
        });
        harness.Step(15);  // past the next 0.2 s refresh
    };

    // Gives the baseline for the later counts: initialization has loaded the manifest, and it
    // stays loaded throughout.
    demo->UnloadTestScene1();  // not loaded: nothing starts
    settle();
    EXPECT_EQ(shown(), (Counts{"1", "0", "0", "0", "0"})) << "only the manifest";

    demo->LoadTestScene1();
    settle();
    EXPECT_TRUE(IsLoaded("BundleDemo1"));
    EXPECT_EQ(shown(), (Counts{"3", "0", "0", "0", "0"}))
        << "the manifest, the scene's bundle and its texture";

    // "Unloaded" adds up what has gone so far, so the scene's bundle and its texture make 2, and
    // "Loaded" falls from 3 back to 1.
    demo->UnloadTestScene1();
    settle();
    EXPECT_FALSE(IsLoaded("BundleDemo1"));
    EXPECT_EQ(shown(), (Counts{"1", "0", "2", "0", "0"})) << "the bundle went with its dependency";

    // A damaged bundle fails its checksum.
    fs::resize_file(work / "AssetBundle/Linux/bundledemo2", 40);
    // The bundle's file name is in lower case and the scene's is not, so errors that use either
    // spelling are declared as expected.
    harness.ExpectErrors("bundledemo2");
    harness.ExpectErrors("BundleDemo2");
    demo->LoadTestScene2();
    settle();
    EXPECT_FALSE(IsLoaded("BundleDemo2"));
    EXPECT_EQ(shown().failed, "1");
}

TEST_F(BundleDemoTest, TheBundleTextureShowsWholeAndStaysWhenTheBundleGoes) {
    struct Row {
        const char* name;
        const char* assetName;
        bool shown;
    };
    for (const Row& row : {Row{"the texture", "sprites/devtools/BundleTexture.png", true},
                           Row{"a name the bundle lacks", "sprites/devtools/Nothing.png", false}}) {
        SCOPED_TRACE(row.name);
        engine::SceneObject* picture = engine::SceneObject::Create("Picture");
        auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
        // A sprite without a texture serves as the marker; comparing pointers then tells whether
        // the component replaced it.
        const std::shared_ptr<engine::Sprite> before = engine::Sprite::Create(nullptr);
        renderer->set_sprite(before);
        auto* test = picture->AddComponent<TestAssetBundle>();
        // The path is taken from the asset folder, so it leads to the packed set in `work`.
        test->set_assetBundlePath("/AssetBundle/Linux/demo_texture");
        test->set_assetName(row.assetName);
        test->set_spRenderer(renderer);
        harness.Step(1);
        ASSERT_TRUE(test->loadedBundle());
        // The bundle itself loads in both rows. Only the asset inside it is missing in the second,
        // and that must not touch the sprite.
        if (!row.shown) {
            EXPECT_EQ(renderer->sprite(), before) << "the sprite is left as it was";
            continue;
        }
        ASSERT_NE(renderer->sprite(), before);
        const std::shared_ptr<engine::Sprite> shown = renderer->sprite();
        ASSERT_TRUE(shown->texture());
        // The texture and the sprite's rectangle are both 64 wide, so nothing is cut off, and the
        // pivot is the middle.
        EXPECT_EQ(shown->texture()->width(), 64);
        EXPECT_EQ(shown->rect().width, 64) << "the whole texture";
        EXPECT_EQ(shown->pivot(), (engine::Vector2{0.5f, 0.5f}));
        // The key is down for one step and then let go, so the next frame doesn't see it still
        // held.
        harness.Key(engine::KeyCode::Space, true);
        harness.Step(1);
        harness.Key(engine::KeyCode::Space, false);
        EXPECT_FALSE(test->loadedBundle()) << "Space lets the bundle go";
        EXPECT_EQ(renderer->sprite(), shown) << "and keeps the texture";
        EXPECT_EQ(renderer->sprite()->texture()->width(), 64);
    }
}

TEST_F(BundleDemoTest, DownloadFromWebInitialisesOverTheLocalServer) {
    using test::TestCertificates;
    test::TestServer server(TestCertificates::Shared());
    engine::WebService::Main().SetCaFile(TestCertificates::Shared().caFile());
    // The captured part can't contain a slash or a dot, so a request reaches just the files
    // directly in the Linux folder: /bundles/Linux/demo_texture reads the file demo_texture. A
    // file that is absent or empty leaves `body` empty and is answered with 404.
    server.Get(R"(/bundles/Linux/([a-zA-Z_0-9]+))", [this](const httplib::Request& request,
                                                           httplib::Response& response) {
        std::string body;
        engine::Files::TryReadText(work / "AssetBundle/Linux" / std::string(request.matches[1]), body);
        if (body.empty())
            response.status = 404;
        else
            response.set_content(body, "application/octet-stream");
    });
    server.Start();
    // The loader must exist before the download component runs, because that component's work goes
    // through it.
    ABL::ABLInit::CreatePoller()->AddComponent<AssetBundleLoader>();
    auto* download = engine::SceneObject::Create("Download")->AddComponent<TestDownloadFromWeb>();
    // Set before the first step, so the component has its address when it starts. The root ends in
    // a slash, and the Linux folder and the file name follow it.
    download->set_rootURI(server.url("/bundles/"));
    // Twice the usual number of frames, as the files come over a real TLS connection.
    EXPECT_TRUE(StepUntil([&] { return download->initialized(); }, 400));
    EXPECT_TRUE(AssetBundleLoader::IsInitialized());
    // Finding a bundle by name shows that the manifest's contents arrived, beyond the flag being
    // set.
    EXPECT_TRUE(AssetBundleLoader::ExistsInManifest("demo_texture"));
    // The web service is shared by the whole process, so the test authority is removed again for
    // later tests.
    engine::WebService::Main().SetCaFile({});
}

TEST(TestAssetBundleSceneLoaderTest, SpaceLoadsTheDemoSceneInPlaceOfTheOthersButKeepsGlobalScene) {
    testing::Harness harness(
        {.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0});
    // Save data is held in static state, so it is dropped before the boot and again at the end, to
    // keep this test and its neighbours from seeing each other's.
    SaveDataStream::Forget();
    // Must be in place before the load, as the scene is then started through the game's boot,
    // which also brings in GlobalScene. That is why the test waits for the scene instead of
    // expecting it after a step.
    SceneBooter::InstallBootHook();
    harness.Load("BundleSceneLoaderDev");
    ASSERT_TRUE(harness.StepUntil(
        [] { return engine::SceneManager::GetSceneByName("BundleSceneLoaderDev").isLoaded(); }, 400));
    harness.Step(60);
    harness.Key(engine::KeyCode::Space, true);
    harness.Step(1);
    harness.Key(engine::KeyCode::Space, false);
    ASSERT_TRUE(harness.StepUntil([&] { return harness.log().Contains("Finished loading scene!"); }, 200));
    harness.Step(5);
    EXPECT_TRUE(harness.log().Contains("Load scene"));
    EXPECT_TRUE(harness.log().Contains("Finished loading scene! SceneLoad")) << "with the operation's type";
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("GlobalScene").isLoaded())
        << "the game's global scene stays";
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("BundleDemo1").isLoaded());
    // Being loaded isn't enough: the new scene also has to become the active one in place of the
    // old.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "BundleDemo1");
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("BundleSceneLoaderDev").isLoaded()) << "the others go";
    // Its own scene is gone by now, so the object can be found only if it was kept apart from that
    // scene.
    EXPECT_TRUE(engine::FindObject("SceneLoaderTest")) << "the loader's object is kept, with its camera";
    SaveDataStream::Forget();
}

TEST(SinMovePositionTest, SwingsOnTheFixedStepAndTurnsOverByItsCurve) {
    testing::Harness harness;
    engine::Time::set_fixedDeltaTime(0.02f);
    {
        engine::SceneObject* o = engine::SceneObject::Create("Swing");
        auto* swing = o->AddComponent<Users::Tavik::SinMovePosition>();
        // A frame of 0.02 s matches the fixed step set above, so exactly one fixed update runs,
        // and the numbers below rest on that.
        harness.Step(1, 0.02);
        ASSERT_EQ(engine::Time::fixedStepCount(), 1);
        // One step of 0.02 on top of a start at 0.5. The sine of 0.52 turns is about -0.125, which
        // times 10 gives the -1.25 below.
        EXPECT_NEAR(swing->time(), 0.52f, 1e-5f);
        EXPECT_NEAR(o->transform().position().x, -1.25f, 0.01f) << "sin(0.52 x 2pi) x 10";
        EXPECT_FLOAT_EQ(o->transform().localScale().x, 1) << "no flip unless asked";
    }
    struct Row {
        float phase;
        float yAngle;
    };
    // The angle is 0 near both ends of the cycle, passes 90 at a quarter and three quarters, and
    // reaches 180 halfway.
    const Row rows[] = {{0.1f, 0}, {0.25f, 90}, {0.5f, 180}, {0.75f, 90}, {0.9f, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phase);
        engine::SceneObject* o = engine::SceneObject::Create("Flip");
        auto* swing = o->AddComponent<Users::Tavik::SinMovePosition>();
        // The start is set one fixed step early, so the single step lands on the row's phase: 0.23
        // + 0.02 = 0.25.
        nlohmann::json fields = {{"startTimePosition", row.phase - 0.02f}, {"flipOnTurn", true}};
        engine::ReadContext context("test");
        engine::ReadFields(fields, *swing, context);
        harness.Step(1, 0.02);
        EXPECT_NEAR(swing->phase(), row.phase, 1e-4f);
        EXPECT_NEAR(swing->yAngle(), row.yAngle, 0.5f);
        // The cosine turns the angle into a scale: 0 degrees gives 1, 90 gives 0 and 180 gives -1.
        EXPECT_NEAR(o->transform().localScale().x, std::cos(row.yAngle * engine::kDeg2Rad), 0.01f)
            << "shown as the x scale, a mirror at 180";
        // Removed at once, so that the next row's step moves only its own object.
        engine::DestroyImmediate(o);
    }
    const engine::AnimationCurve curve = Users::Tavik::SinMovePosition::DefaultFlipAngleCurve();
    ASSERT_EQ(curve.keys().size(), 6u);
    // In and out tangents cancel at each key, so they are either both zero or mirror each other.
    for (const engine::Keyframe& key : curve.keys()) EXPECT_EQ(key.inTangent + key.outTangent, 0);
}

TEST(TestRandomTest, DrawsAfterARestoreRepeatTheDrawsAfterTheSave) {
    testing::Harness harness;
    auto* random = engine::SceneObject::Create("Random")->AddComponent<Users::Tavik::TestRandom>();
    // One draw before the save moves the generator on, so the saved state isn't simply the one it
    // started with.
    random->CreateRandomNum();
    random->SaveState();
    std::vector<float> first;
    for (int i = 0; i < 4; ++i) {
        random->CreateRandomNum();
        first.push_back(random->lastNumber());
    }
    // Four numbers have been drawn since the save. Going back to that state must give the same
    // four again, and they are compared exactly because the same state yields the same bits.
    random->LoadState();
    for (int i = 0; i < 4; ++i) {
        random->CreateRandomNum();
        EXPECT_EQ(random->lastNumber(), first[static_cast<size_t>(i)]) << i;
        EXPECT_GE(random->lastNumber(), 0);
        EXPECT_LE(random->lastNumber(), 1);
    }
    // A generator stuck on one value would pass the loop above, so two draws in a row must differ.
    EXPECT_NE(first[0], first[1]);
    // Only the first four characters are looked for, so 0.734512 is found as "0.73" however many
    // decimals the log line has.
    EXPECT_TRUE(harness.log().Contains(std::to_string(first[0]).substr(0, 4)));
}

}  // namespace
}  // namespace morvella
