/*
 * Runs scene changes on the loader found after the "Service" scene is loaded and checks the order
 * of their events, the frames in which scenes load and unload, and the opacity of the screen. The
 * fixture ties a timeline to that loader and keeps the load frame of each scene by name. Most
 * tests request a change, step the harness until the loader is idle, and compare the timeline and
 * the loaded scenes with exact lists. What one change loaded is what the next one unloads, so the
 * order of changes within a test matters.
 */
#include "engine/scene/Objects.h"
#include "startup/SelectiveSceneLoader.h"
#include "startup/StartupTestSupport.h"
#include "startup/bundles/ABLInit.h"

namespace morvella::testing {
namespace {

using engine::SceneManager;
using Names = std::vector<std::string>;

/// A mid-step that waits `seconds` of real time, noting the frames it began and ended in.
engine::Routine WaitRealSeconds(float seconds, int* began, int* ended) {
    *began = engine::Time::frameCount();
    // Both pointers are written in different frames, so their targets must live until the routine
    // ends.
    co_await engine::WaitForSecondsRealtime(seconds);
    *ended = engine::Time::frameCount();
}

// The scene listener is registered by a member initializer, after loadFrames is built and before
// SetUp runs, so it also notes the load of "Service".
class SelectiveSceneLoaderTest : public StartupTest {
protected:
    // "Service" is loaded before the loader is looked up, and the timeline is cleared last so that
    // a test starts with no events from the setup.
    void SetUp() override {
        harness.Load("Service");
        ABL::ABLInit::CreatePoller();
        loader = SelectiveSceneLoader::instance();
        ASSERT_NE(loader, nullptr);
        timeline.Listen(*loader);
        timeline.Clear();
    }
    // The listener holds this fixture, so it must be gone before loadFrames is destroyed; a later
    // scene load would otherwise write into a dead map.
    void TearDown() override { SceneManager::RemoveSceneLoaded(loadListener); }
    /// Requests a change and runs frames until it has ended.
    void Change(const std::string& name, SelectiveSceneLoader::MidProcess mid = {}) {
        loader->TransitScene(name, std::move(mid));
        // The limit is 200 frames. A failed ASSERT_TRUE leaves this helper and not the test that
        // called it.
        ASSERT_TRUE(harness.StepUntil([&] { return !loader->isTransiting(); }, 200)) << name;
    }
    SelectiveSceneLoader* loader = nullptr;
    Timeline timeline;
    std::map<std::string, int> loadFrames;
    // Keyed by scene name, so loading a scene again replaces its earlier frame.
    int loadListener = SceneManager::AddSceneLoaded([this](engine::Scene s, engine::LoadSceneMode) {
        loadFrames[s.name()] = engine::Time::frameCount();
    });
};

TEST_F(SelectiveSceneLoaderTest, ASubSceneRequestLoadsTheFirstGroupHoldingItAndActivatesItsMainScene) {
    Change("Map_UI");
    EXPECT_EQ(LoadedScenes(), (Names{"Service", "Map", "Map_UI", "Map_Object"}))
        << "the Map group comes first";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Map");
    // The events carry the name that was asked for, Map_UI, although the scene made active is Map.
    EXPECT_EQ(timeline.events.front(), "begin Map_UI");
    EXPECT_EQ(timeline.events.back(), "end Map_UI");
    // "Service" is loaded too but is not in this list, so the next change leaves it in place.
    EXPECT_EQ(loader->unloadedSceneNamesOnTransition(), (Names{"Map", "Map_UI", "Map_Object"}));
}

TEST_F(SelectiveSceneLoaderTest, TheMainSceneWakesFirstAndAloneUnlessTheGroupLoadsTogether) {
    struct Case {
        const char* main;
        const char* sub;
        bool together;
    };
    for (const Case& c : {Case{"Map", "Map_UI", false}, Case{"Sync", "Sync_Sub", true}}) {
        SCOPED_TRACE(c.main);
        // Emptied on each pass so that the first two names woken belong to this change and not to
        // the previous one.
        Journal().clear();
        Change(c.main);
        Names woken = Woken();
        ASSERT_GE(woken.size(), 2u);
        EXPECT_EQ(woken[0], c.main);
        EXPECT_EQ(woken[1], c.sub);
        // Waking order is the same in both cases; the load frame tells them apart. Sync and its
        // sub-scene share a frame, while Map comes in an earlier frame than Map_UI.
        if (c.together)
            EXPECT_EQ(loadFrames[c.main], loadFrames[c.sub]);
        else
            EXPECT_LT(loadFrames[c.main], loadFrames[c.sub]);
    }
}

TEST_F(SelectiveSceneLoaderTest, ALongMidStepKeepsTheScreenOpaque) {
    int began = 0, ended = 0;
    loader->TransitScene("StartUp", [&] { return WaitRealSeconds(3, &began, &ended); });
    std::map<int, float> alphaAt;
    // The bound is on the engine's frame number, not on the steps made here, and it ends the loop
    // if the change hangs.
    while (loader->isTransiting() && engine::Time::frameCount() < 200) {
        harness.Step(1);
        alphaAt[engine::Time::frameCount()] = Alpha();
    }
    // Shows that the mid-step ran at all; with began and ended both 0 the range below would say
    // nothing about it.
    ASSERT_GT(began, 0);
    EXPECT_EQ(ended - began, 24) << "3 s in frames of 1/8 s";
    // Looking up a frame that was not sampled inserts 0, so a gap in the samples fails here just
    // as a transparent screen would.
    for (int frame = began; frame <= ended; ++frame) EXPECT_EQ(alphaAt[frame], 1.0f) << "frame " << frame;
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(SelectiveSceneLoaderTest, TheNextChangeUnloadsExactlyTheScenesTheLastOneLoaded) {
    // The Partial group names a scene that cannot be loaded, so the error is declared to the
    // harness before the change that logs it.
    harness.ExpectErrors("Failed loading scene Ghost");
    Change("Partial");
    EXPECT_TRUE(harness.log().Contains("Failed loading scene Ghost (InvalidArgumentsErrorOccurred)"));
    EXPECT_EQ(loader->unloadedSceneNamesOnTransition(), Names{"Partial"}) << "only successful loads are kept";
    timeline.Clear();
    Change("Map");
    // The order matters: the old scene goes after the fade-out, "Service" is made active before
    // Partial is unloaded, the main scene loads ahead of its sub-scenes, and it becomes active
    // before the screen clears.
    EXPECT_EQ(timeline.events,
              (Names{"begin Map", "faded out", "active Service", "unload Partial", "load Map", "load Map_UI",
                     "load Map_Object", "active Map", "faded in", "end Map"}));
    timeline.Clear();
    Change("StartUp");
    Names unloaded;
    // "unload " has seven characters, so substr(7) turns "unload Map_UI" into "Map_UI".
    for (const std::string& e : timeline.events)
        if (e.starts_with("unload ")) unloaded.push_back(e.substr(7));
    EXPECT_EQ(unloaded, (Names{"Map", "Map_UI", "Map_Object"}));
    EXPECT_EQ(LoadedScenes(), (Names{"Service", "StartUp"}));
}

TEST_F(SelectiveSceneLoaderTest, ANameInNoGroupChangesNothing) {
    loader->TransitScene("Nowhere");
    EXPECT_FALSE(loader->isTransiting());
    // The refusal is already visible on return; these frames show that nothing was left to start
    // later.
    harness.Step(4);
    EXPECT_TRUE(timeline.events.empty());
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(LoadedScenes(), Names{"Service"});
    EXPECT_TRUE(harness.log().Contains("No scene group holds Nowhere"));
}

TEST_F(SelectiveSceneLoaderTest, FadesKeepTheirPaceOnRealTimeAndEndExactly) {
    TransitionController* fader = loader->transition();
    using Alphas = std::vector<float>;
    // At a scale of 0.1 a fade on scaled time would move by 0.025 a frame instead of 0.25, so
    // equal samples in both passes prove that it follows real time.
    for (float timeScale : {1.0f, 0.1f}) {
        SCOPED_TRACE(timeScale);
        engine::Time::set_timeScale(timeScale);
        harness.Step(1);
        timeline.Clear();
        // Each sample follows one frame of 1/8 s; the first step is taken at once.
        auto run = [&](engine::Routine fade, const char* event) {
            fader->StartRoutine(std::move(fade));
            Alphas alphas{Alpha()};
            // Stops at the event or at 20 samples, so a fade that never reports its end gives a
            // wrong list rather than an endless loop.
            while (std::find(timeline.events.begin(), timeline.events.end(), event) ==
                       timeline.events.end() &&
                   alphas.size() < 20) {
                harness.Step(1);
                alphas.push_back(Alpha());
            }
            return alphas;
        };
        // One frame of 0.125 s in a fade of 0.5 s moves alpha by 0.25. Full opacity is reached on
        // the fourth sample and the event comes one frame later, hence the second 1. These
        // quarters are exact in a float, so they can be compared for equality.
        EXPECT_EQ(run(fader->FadeOutCoroutine(0.5f), "faded out"), (Alphas{0.25f, 0.5f, 0.75f, 1, 1}));
        EXPECT_EQ(run(fader->FadeInCoroutine(0.5f), "faded in"), (Alphas{0.75f, 0.5f, 0.25f, 0, 0}));
        EXPECT_EQ(timeline.events, (Names{"faded out", "faded in"}));
    }
    // A time of 0 finishes at once, event included.
    timeline.Clear();
    fader->StartRoutine(fader->FadeOutCoroutine(0));
    EXPECT_EQ(Alpha(), 1.0f);
    fader->StartRoutine(fader->FadeInCoroutine(0));
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(timeline.events, (Names{"faded out", "faded in"}));
    // Without its group a fade ends at once and says nothing.
    timeline.Clear();
    fader->set_transitionGroup(nullptr);
    EXPECT_FALSE(fader->StartRoutine(fader->FadeOutCoroutine(0.5f)).IsRunning());
    EXPECT_TRUE(timeline.events.empty());
}

TEST_F(SelectiveSceneLoaderTest, AListenerMayRemoveItselfWhileTheChangeBegins) {
    int heard = 0;
    engine::EngineEvent<const std::string&>::ListenerId id = 0;
    // The id is captured by reference because its value exists only after AddListener returns; the
    // callback reads it later, when a change begins.
    id = loader->onBeginTransition().AddListener([&](const std::string&) {
        ++heard;
        loader->onBeginTransition().RemoveListener(id);
    });
    Change("Map");
    Change("StartUp");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(std::count(timeline.events.begin(), timeline.events.end(), "begin StartUp"), 1)
        << "the other listeners still hear it";
}

TEST_F(SelectiveSceneLoaderTest, AChangeRequestedWhileOneRunsIsRefused) {
    loader->TransitScene("Map");
    // Two frames in, the change to Map is under way but not finished, so the next request meets a
    // busy loader.
    harness.Step(2);
    EXPECT_FALSE(loader->TransitScene("StartUp").IsRunning());
    EXPECT_TRUE(
        harness.log().Contains("The change to StartUp is refused: the change to Map is still running"));
    ASSERT_TRUE(harness.StepUntil([&] { return !loader->isTransiting(); }, 200));
    EXPECT_EQ(LoadedScenes(), (Names{"Service", "Map", "Map_UI", "Map_Object"}));
    EXPECT_EQ(loader->unloadedSceneNamesOnTransition(), (Names{"Map", "Map_UI", "Map_Object"}));
    // A refused request must not raise a begin event, so the single one belongs to Map.
    EXPECT_EQ(std::count_if(timeline.events.begin(), timeline.events.end(),
                            [](const std::string& e) { return e.starts_with("begin "); }),
              1);
    Change("StartUp");
    EXPECT_EQ(LoadedScenes(), (Names{"Service", "StartUp"})) << "accepted once the change has ended";
}

TEST_F(SelectiveSceneLoaderTest, AChangeWhoseMainSceneFailsStillFadesInAndEnds) {
    harness.ExpectErrors("Phantom");
    Change("Phantom");
    EXPECT_TRUE(harness.log().Contains("Failed loading scene Phantom (InvalidArgumentsErrorOccurred)"));
    EXPECT_TRUE(harness.log().Contains("The main scene Phantom of the change to Phantom did not load"));
    // The sub-scene is loaded although its main scene failed, and there is no "active" event
    // because the scene to activate is missing. The fade-in still follows, so the player is not
    // left with an opaque screen.
    EXPECT_EQ(timeline.events,
              (Names{"begin Phantom", "faded out", "load Phantom_Sub", "faded in", "end Phantom"}));
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(loader->unloadedSceneNamesOnTransition(), Names{"Phantom_Sub"});
}

TEST_F(SelectiveSceneLoaderTest, AGroupOfMoreThanFourScenesLoadsAndUnloadsInBatchesOfFour) {
    Change("Big");
    const Names big{"Big", "Big_1", "Big_2", "Big_3", "Big_4", "Big_5"};
    Names loaded = LoadedScenes();
    // "Service" is first in the list of loaded scenes, so the comparison starts at the second
    // entry.
    EXPECT_EQ(Names(loaded.begin() + 1, loaded.end()), big);
    EXPECT_LT(loadFrames["Big"], loadFrames["Big_1"]);
    for (const char* name : {"Big_2", "Big_3", "Big_4"})
        EXPECT_EQ(loadFrames[name], loadFrames["Big_1"]) << name;
    EXPECT_LT(loadFrames["Big_4"], loadFrames["Big_5"]) << "the fifth sub-scene waits for a second batch";
    EXPECT_EQ(loader->unloadedSceneNamesOnTransition(), big);

    std::vector<int> unloadFrames;
    // The callback writes to a local vector, so it is removed again before this test ends.
    int id = SceneManager::AddSceneUnloaded(
        [&](engine::Scene) { unloadFrames.push_back(engine::Time::frameCount()); });
    Change("StartUp");
    SceneManager::RemoveSceneUnloaded(id);
    // Unloading counts the main scene in its batches: six scenes go as four and two. Loading took
    // the main scene alone, then four sub-scenes, then one.
    ASSERT_EQ(unloadFrames.size(), 6u);
    EXPECT_EQ(unloadFrames[0], unloadFrames[3]) << "the first four go together";
    EXPECT_LT(unloadFrames[3], unloadFrames[4]);
    EXPECT_EQ(unloadFrames[4], unloadFrames[5]);
    EXPECT_EQ(LoadedScenes(), (Names{"Service", "StartUp"}));
}

TEST_F(SelectiveSceneLoaderTest, AServiceWithoutFaderOrSettingsEndsAChangeAtOnce) {
    auto* bare = engine::SceneObject::Create("bare")->AddComponent<SelectiveSceneLoader>();
    timeline.Clear();
    // The fixture's timeline listens to the other loader, so this one needs its own listener; the
    // empty timeline then shows that it gave up before announcing a change.
    bare->onBeginTransition().AddListener([&](const std::string& name) { timeline.Note("begin " + name); });
    EXPECT_FALSE(bare->TransitScene("Map").IsRunning());
    harness.Step(2);
    EXPECT_TRUE(timeline.events.empty());
    EXPECT_EQ(LoadedScenes(), Names{"Service"});
}

}  // namespace
}  // namespace morvella::testing
