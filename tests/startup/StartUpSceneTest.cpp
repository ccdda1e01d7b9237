// The start-up scene's parts on small test content: splash screens and their time-out, the
// store address, and the global scene's order of wake-up.

#include <nlohmann/json.hpp>

#include "core/save/SaveDataStream.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/scene/Objects.h"
#include "startup/AnimationSplashScreen.h"
#include "startup/StartUpScene.h"
#include "startup/StartupTestSupport.h"

namespace morvella::testing {
namespace {

// Fixture with its own data folder and with the save stream's key and IV set, because loading
// "Splashes" writes a save before the first splash shows and the first test checks for that file.
class StartUpSceneTest : public ::testing::Test {
protected:
    // The settings go in through a static setter, so they are in place before a test body loads a
    // scene. Setting them after Load would be too late for the save start-up makes.
    StartUpSceneTest() : harness({.assetFolder = kStartupAssets, .privateDataFolder = true}) {
        auto settings = std::make_shared<SaveDataStreamSettings>();
        settings->set_key("TestKey012345678");
        settings->set_iv("TestIv0123456789");
        SaveDataStream::set_settings(settings);
    }
    // Looks up the splashes present at the moment of the call, so the same call gives one name
    // while the first splash plays and two once the next has been created.
    static std::vector<std::string> SplashNames() {
        std::vector<std::string> names;
        for (AnimationSplashScreen* splash : engine::FindObjectsOfType<AnimationSplashScreen>())
            names.push_back(splash->sceneObject()->name());
        return names;
    }

    Harness harness;
};

TEST_F(StartUpSceneTest, SplashesPlayInOrderSkippingDisabledOnesAndTimingOutStuckOnes) {
    harness.Load("Splashes");
    harness.Step(1);
    EXPECT_EQ(SplashNames(), (std::vector<std::string>{"StuckSplash"})) << "the disabled one is skipped";
    AnimationSplashScreen* stuck = engine::FindFirstObjectOfType<AnimationSplashScreen>();
    // The limit comes from the splash's own states: three of 0.5 s make 1.5 s, and the fixed
    // margin is added on top.
    const float timeout = stuck->timeoutSeconds();
    EXPECT_FLOAT_EQ(timeout, 1.5f + AnimationSplashScreen::kTimeoutMarginSeconds) << "three states of 0.5 s";

    // Taken one frame after the load, when the stuck splash is already up, so the measured time
    // can be off by a frame or so. The tolerance of 2.0 / 60 s is two frames.
    const double shown = engine::Time::realtimeSinceStartup();
    // A second splash appearing marks the end of the first one's wait. Both are found then, so the
    // finished splash's object is still there when its successor is created.
    ASSERT_TRUE(harness.StepUntil([] { return SplashNames().size() == 2; }, 600));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - shown, timeout, 2.0 / 60);
    EXPECT_TRUE(harness.log().Contains("did not reach its state \"Nowhere\""));

    StartUpScene* scene = engine::FindFirstObjectOfType<StartUpScene>();
    ASSERT_TRUE(harness.StepUntil([scene] { return !scene->isRunning(); }, 600)) << "the quick one ends";
    // Still one message after the whole sequence: the stuck splash ran out of time, while the last
    // one ended by reaching its state.
    EXPECT_EQ(harness.log().Count("did not reach its state"), 1);
    EXPECT_TRUE(harness.log().Contains("has no splash component") == false);
    EXPECT_TRUE(engine::Files::Exists(SaveDataStream::playerSaveDataPath())) << "saved before the splashes";
}

TEST_F(StartUpSceneTest, ASplashAlreadyInItsStateEndsAtOnceAndOneWithoutATriggerWaitsOut) {
    harness.Load("Plain");
    auto quick = engine::Assets::Get<engine::Template>("templates/QuickSplash");
    auto untriggered = engine::Assets::Get<engine::Template>("templates/UntriggeredSplash");
    // Show() is a routine and needs a component to run it. This separate runner lets the test
    // start each splash by hand and watch its handle.
    engine::SceneObject* object = engine::SceneObject::Create("Runner");
    StartUpScene* runner = object->AddComponent<StartUpScene>();
    harness.Step(1);

    auto* ended = engine::Instantiate(quick)->GetComponent<AnimationSplashScreen>();
    int quickFrames = 0;
    engine::RoutineHandle handle = runner->StartRoutine(ended->Show());
    // The cap of 300 frames turns a splash that never ends into a failed count below instead of an
    // endless loop.
    while (handle.IsRunning() && quickFrames < 300) {
        harness.Step(1);
        ++quickFrames;
    }
    // At 60 frames a second, 0.5 s is 30 frames; the 3 either way leave room for the frames spent
    // starting and noticing the end.
    EXPECT_NEAR(quickFrames, 30, 3) << "Play lasts 0.5 s, then End";

    auto* waiting = engine::Instantiate(untriggered)->GetComponent<AnimationSplashScreen>();
    handle = runner->StartRoutine(waiting->Show());
    // 60 frames are about 1 s, twice what the quick splash needed, so a splash still running here
    // is waiting for its time-out.
    harness.Step(60);
    EXPECT_TRUE(handle.IsRunning()) << "no trigger: it stays idle";
    EXPECT_TRUE(harness.StepUntil([&handle] { return !handle.IsRunning(); }, 600));
    EXPECT_TRUE(harness.log().Contains("did not reach its state \"End\""));
}

struct StoreCase {
    const char* address;
    bool opened;
};

TEST_F(StartUpSceneTest, OnlyAnHttpsStoreAddressIsOpened) {
    const StoreCase cases[] = {
        {"https://store.example.com/apps/morvella", true},
        {"http://store.example.com/apps/morvella", false},
        {"HTTPS://store.example.com/apps/morvella", false},
        {"market://details?id=morvella", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://store.example.com/a b", false},
        {"", false},
    };
    harness.Load("Plain");
    StartUpScene* scene = engine::SceneObject::Create("StartUp")->AddComponent<StartUpScene>();
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.address);
        // Clears the address applied by the previous case, so each case is judged on its own
        // value.
        engine::RemoteSettings::Main().Reset();
        ASSERT_TRUE(engine::RemoteSettings::Main().TryApplyJson(
            nlohmann::json{{"StoreURL_Android", c.address}}.dump(), "test"));
        // The harness keeps adding to this list across cases, so the check compares the growth,
        // not the total.
        size_t before = harness.openedAddresses().size();
        harness.log().Clear();
        scene->RedirectStore();
        EXPECT_EQ(harness.openedAddresses().size() - before, c.opened ? 1u : 0u);
        EXPECT_EQ(StartUpScene::IsStoreAddressAllowed(c.address), c.opened);
        EXPECT_EQ(harness.log().Contains("is not an https:// address"), !c.opened);
    }
}

// Reads the game's scene file as plain JSON without loading it, so only the order of the objects
// in the file is judged.
TEST(GlobalSceneContentTest, TheSettingsInstallerStandsBeforeTheSaveDataIntegrator) {
    std::string text;
    ASSERT_TRUE(engine::Files::TryReadText(MORVELLA_GAME_ASSETS "/scenes/GlobalScene.json", text));
    nlohmann::json scene = nlohmann::json::parse(text);
    // -1 means not found. The ASSERT_GE checks are needed because a missing setter at -1 would
    // otherwise pass as standing before the integrator.
    int setter = -1;
    int integrator = -1;
    // Counts objects, not components: a setter and an integrator on one object would get equal
    // indexes and fail the strict comparison.
    int index = 0;
    for (const nlohmann::json& object : scene["objects"]) {
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "GameSettingsSetter") setter = index;
            if (component.value("type", "") == "SaveDataIntegrator") integrator = index;
        }
        ++index;
    }
    ASSERT_GE(setter, 0);
    ASSERT_GE(integrator, 0);
    EXPECT_LT(setter, integrator) << "objects wake in file order";
}

}  // namespace
}  // namespace morvella::testing
