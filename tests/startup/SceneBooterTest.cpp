/*
 * Checks that the booter brings up the global scene, moves on to the wanted scene behind a fading
 * overlay and then removes itself. The fixture installs the boot hook before a test loads its
 * first scene; Boot then steps frames until the booter is gone and samples the overlay's alpha on
 * the way. A Timeline listens to the scene loader, so whole event lists can be compared and the
 * order of loads, unloads and activations is checked as well as the outcome. Further tests start
 * from other scenes, take parts of the boot scene away, ask for changes too early, and boot the
 * game's own content.
 */
#include "engine/scene/Objects.h"
#include "startup/SceneBooter.h"
#include "startup/StartupTestSupport.h"
#include "startup/bundles/ABLInit.h"

namespace morvella::testing {
namespace {

using engine::SceneManager;
using Names = std::vector<std::string>;
using Alphas = std::vector<float>;

/// The alphas with repeats in a row left out: the shape of the fades.
Alphas Collapse(const Alphas& alphas) {
    Alphas shape;
    for (float a : alphas)
        if (shape.empty() || shape.back() != a) shape.push_back(a);
    return shape;
}

class SceneBooterTest : public StartupTest {
protected:
    // The hook has to be installed before the first scene loads, since it acts on that load.
    SceneBooterTest() { SceneBooter::InstallBootHook(); }
    /// Runs frames until the booter has removed itself, sampling the overlay after each.
    Alphas Boot() {
        // The first sample is taken before any frame, so the shape begins with the overlay as the
        // load left it. It is not guarded like those in the loop, so Boot is for scenes that have
        // the loader.
        Alphas alphas{Alpha()};
        // The limit keeps a booter that never finishes from hanging the test; the check after the
        // loop then reports it.
        for (int frame = 0; frame < 200 && engine::FindFirstObjectOfType<SceneBooter>(); ++frame) {
            harness.Step(1);
            if (SelectiveSceneLoader::instance()) alphas.push_back(Alpha());
        }
        EXPECT_EQ(engine::FindFirstObjectOfType<SceneBooter>(), nullptr) << "the booter removes itself";
        return alphas;
    }
};

TEST_F(SceneBooterTest, BootsToTheGlobalSceneAndStartUpThenChangesGroupsFrameByFrame) {
    Timeline timeline;
    harness.Load("BootScene");
    EXPECT_TRUE(SceneBooter::report().doPostprocess);
    EXPECT_EQ(SceneBooter::report().nextSceneName, "StartUp");
    SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
    ASSERT_NE(loader, nullptr);
    // The loader exists only once the boot scene is loaded, so listening starts here. Clearing
    // leaves the list to begin with what the boot does in its frames.
    timeline.Listen(*loader);
    timeline.Clear();

    EXPECT_EQ(Collapse(Boot()), (Alphas{0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}));
    // The global scene comes in before the change to StartUp begins, and the boot scene goes only
    // after that change has ended.
    EXPECT_EQ(timeline.events, (Names{"load GlobalScene", "begin StartUp", "faded out", "load StartUp",
                                      "active StartUp", "faded in", "end StartUp", "unload BootScene"}));
    EXPECT_EQ(LoadedScenes(), (Names{"GlobalScene", "StartUp"}));
    EXPECT_EQ(Woken(), (Names{"GlobalScene", "StartUp"}));
    EXPECT_TRUE(harness.log().Contains("Successed loading scene GlobalScene"));
    const engine::Color32 sky{51, 153, 255, 255};  // StartUp's camera
    const engine::Color32 black{0, 0, 0, 255};
    // The overlay is fully clear again, so the pixel shows the camera's plain colour.
    EXPECT_EQ(harness.PixelAt(270, 480), sky);

    timeline.Clear();
    Alphas alphas{};
    ASSERT_TRUE(loader->TransitScene("Map").IsRunning());
    // Sampled before a frame is run: the change makes its first fade step within the call, which
    // is why the expected shape below begins at 0.25 and not at 0.
    alphas.push_back(Alpha());
    int opaqueFrames = 0;
    while (loader->isTransiting() && alphas.size() < 200) {
        harness.Step(1);
        alphas.push_back(Alpha());
        // While StartUp is still loaded its camera would fill the pixel with the sky colour, so
        // black there shows that the overlay covers it. The counter makes sure that such a frame
        // occurred at all.
        if (Alpha() == 1 && SceneManager::GetSceneByName("StartUp").isLoaded()) {
            ++opaqueFrames;
            EXPECT_EQ(harness.PixelAt(270, 480), black) << "the overlay is drawn over the camera";
        }
    }
    EXPECT_GT(opaqueFrames, 0);
    EXPECT_EQ(Collapse(alphas), (Alphas{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}));
    // The global scene is made active before StartUp is unloaded, so the active scene is never the
    // one being removed. Map turns active only after its whole group has loaded.
    EXPECT_EQ(timeline.events,
              (Names{"begin Map", "faded out", "active GlobalScene", "unload StartUp", "load Map",
                     "load Map_UI", "load Map_Object", "active Map", "faded in", "end Map"}));
    for (size_t i = 0; i < timeline.events.size(); ++i) {
        const std::string& e = timeline.events[i];
        // The alphas run parallel to the events by index. The prefix load does not match names
        // that begin with unload, so both are tested.
        if (e.starts_with("load") || e.starts_with("unload") || e.starts_with("active")) {
            EXPECT_EQ(timeline.alphaAtEvent[i], 1.0f) << e << " happens behind the opaque overlay";
        }
    }

    EXPECT_EQ(LoadedScenes(), (Names{"GlobalScene", "Map", "Map_UI", "Map_Object"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Map");
    EXPECT_FALSE(SceneManager::GetSceneByName("BootScene").IsValid());
    EXPECT_FALSE(SceneManager::GetSceneByName("StartUp").IsValid());
    EXPECT_EQ(loader, SelectiveSceneLoader::instance()) << "the service outlives the boot";
    EXPECT_NE(loader->transition(), nullptr);
    EXPECT_NE(engine::FindObject("ABL"), nullptr);
}

TEST_F(SceneBooterTest, StartedOnAnotherProjectSceneTheBootTakesItsPlaceAndGoesThere) {
    harness.Load("Map");
    // The swap happens within the load, before a frame runs, so the first scene has no chance to
    // wake. Its name is kept in the report as the place to go.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "BootScene") << "the boot scene replaced the first one";
    EXPECT_TRUE(Woken().empty()) << "nothing of the first scene woke";
    EXPECT_EQ(SceneBooter::report().nextSceneName, "Map");
    Boot();
    EXPECT_EQ(LoadedScenes(), (Names{"GlobalScene", "Map", "Map_UI", "Map_Object"}));
    Names woken = Woken();
    // Map is loaded twice, first by the test and then by the boot, but only the second copy may
    // wake.
    EXPECT_EQ(std::count(woken.begin(), woken.end(), "Map"), 1) << "Map wakes once";
}

TEST_F(SceneBooterTest, AFirstSceneOutsideTheProjectKeepsTheBootOut) {
    engine::SceneObject::Create("Loose");  // a scene made on demand has no project path
    // Called directly, because the scene here is made by creating an object and no load sets off
    // the hook.
    SceneBooter::DoPreprocessBoot();
    EXPECT_FALSE(SceneBooter::report().doPostprocess);
    harness.Step(4);
    EXPECT_FALSE(SceneManager::GetSceneByName("BootScene").IsValid());
    EXPECT_EQ(LoadedScenes(), Names{"Untitled"});
}

TEST_F(SceneBooterTest, ABooterWithoutABLInitStillGetsItsScenesPolled) {
    harness.Load("BootScene");
    // Removed before the first frame, so the booter finds it missing when it begins to run. The
    // ABL object must turn up all the same, and the boot must end with the same scenes as usual.
    engine::DestroyImmediate(engine::FindFirstObjectOfType<ABL::ABLInit>());
    Boot();
    EXPECT_TRUE(harness.log().Contains("The booter has no ABLInit"));
    EXPECT_NE(engine::FindObject("ABL"), nullptr);
    EXPECT_EQ(LoadedScenes(), (Names{"GlobalScene", "StartUp"}));
}

TEST_F(SceneBooterTest, ChangesRequestedDuringTheBootAreRefused) {
    harness.Load("BootScene");
    SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
    // The two refusals come from different stages: here the boot is still loading the global
    // scene, and three frames later the change to StartUp is under way. The logged reason names
    // which of them stands in the way.
    harness.Step(1);  // the global scene is loading
    EXPECT_FALSE(loader->TransitScene("Map").IsRunning());
    EXPECT_TRUE(harness.log().Contains("The change to Map is refused: the boot is still running"));
    harness.Step(3);  // the first change is fading out
    EXPECT_FALSE(loader->TransitScene("Map").IsRunning());
    EXPECT_TRUE(
        harness.log().Contains("The change to Map is refused: the change to StartUp is still running"));
    Boot();
    EXPECT_EQ(LoadedScenes(), (Names{"GlobalScene", "StartUp"}));
    // The next change will unload StartUp alone; the global scene is not in the list, and the
    // refused requests have left nothing in it.
    EXPECT_EQ(loader->unloadedSceneNamesOnTransition(), Names{"StartUp"});
    EXPECT_TRUE(loader->TransitScene("Map").IsRunning()) << "accepted once the first change has ended";
}

TEST_F(SceneBooterTest, WithoutTheServiceTheBootEndsOnceTheSceneLoaderIsUp) {
    harness.Load("BootScene");
    engine::DestroyImmediate(engine::FindObject("SelectiveSceneLoader"));
    // Boot is not used here because it samples the overlay, which goes with the service; a fixed
    // number of frames is run instead.
    harness.Step(6);
    EXPECT_TRUE(harness.log().Contains("There is no SelectiveSceneLoader in BootScene"));
    EXPECT_EQ(engine::FindFirstObjectOfType<SceneBooter>(), nullptr);
    EXPECT_NE(engine::FindObject("ABL"), nullptr);
    EXPECT_EQ(LoadedScenes(), Names{"BootScene"}) << "no global scene";
}

TEST(SceneBooterAssetsTest, WithoutABootSceneTheFirstSceneRunsOnItsOwn) {
    // The journal is shared between tests, and this one runs without the fixture, so it empties
    // the journal itself. Otherwise an older entry could stand at the front.
    Journal().clear();
    Harness harness;
    SceneBooter::InstallBootHook();
    harness.Load("Second");
    EXPECT_FALSE(SceneBooter::report().doPostprocess);
    EXPECT_TRUE(harness.log().Contains("There is no BootScene to boot from"));
    harness.Step(1);
    // The first scene wakes as usual and is the first to write, so no boot scene came before it.
    EXPECT_EQ(Journal().front(), "Second.Awake");
}

TEST(SceneBooterAssetsTest, TheGameBootsToStartUp) {
    // The asset folder is a global setting, so the old value is kept to be put back. The inner
    // block ends the harness before that happens, so it does not outlive the folder it was loaded
    // from.
    std::filesystem::path assetFolder = engine::Files::AssetFolder();
    engine::Files::SetAssetFolder(MORVELLA_GAME_ASSETS);
    {
        Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
        SceneBooter::InstallBootHook();
        harness.Load("BootScene");
        ASSERT_TRUE(harness.StepUntil([] { return !engine::FindFirstObjectOfType<SceneBooter>(); }, 300));
        EXPECT_TRUE(SceneManager::GetSceneByName("GlobalScene").isLoaded());
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "StartUp");
        EXPECT_FALSE(SceneManager::GetSceneByName("BootScene").IsValid());
        // The game's own boot must be silent: a single warning or error anywhere on the way fails
        // the test.
        EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
    }
    engine::Files::SetAssetFolder(assetFolder);
}

}  // namespace
}  // namespace morvella::testing
