// The whole start-up on the game's own content: "BootScene" -> "StartUp" (consent, network,
// version check, statistics, save, "App Start", splash screens) -> "Title" -> start -> "Map",
// case by case, with scripted dialogs and online neighbours, then with the global scene's own
// dialogs answered by taps.

#include <cstdlib>
#include <optional>

#include "engine/core/Application.h"
#include "engine/platform/WebService.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/AnimationSplashScreen.h"
#include "startup/StartUpTestRig.h"
#include "startup/TitleSceneMaster.h"
#include "support/TestServer.h"
#include "ui/forms/ConditionForm.h"
#include "ui/forms/GeneralFormProvider.h"

namespace morvella::testing {
namespace {

using Names = std::vector<std::string>;
// A fixed clock keeps the update interval exact: twelve hours after nine in the morning is 21:00
// on the same day, the time looked for in the log.
const engine::DateTime kNow = engine::DateTime::FromCivil(2026, 12, 27, 9, 0, 0);
constexpr const char* kStore = "https://store.example.com/apps/morvella";

// Where a run finds its remote settings: in a file in the data folder or at a local test server.
// Both carry the same JSON.
enum class Remote { File, Server };

// The defaults describe a first start with the network up and no update due, so a row in the table
// states only what differs. Designated initializers must follow the order of declaration, so
// moving a field here means reordering the rows that set it.
struct Case {
    const char* name = "";
    // The player's record before the run (none: a first start).
    std::optional<bool> savedOnlineServices{};  ///< set: a later start with this switch
    bool networkAnswers = true;
    // The running game is version 0.1.0. A minimum above it forces an update; a maximum above it,
    // with the minimum met, offers one.
    const char* minVersion = "0.1.0";
    const char* maxVersion = "0.1.0";
    const char* storeAddress = kStore;
    Remote remote = Remote::File;
    // Queued for the condition dialogs. With none queued, the first start still ends with consent
    // recorded and analytics on.
    std::deque<FormResult> answers{};
    // What the run must show.
    Names calls{};
    // What the saved record must hold after the run, not what it held before.
    bool analyticsSaved = true;
    bool consentSaved = true;
    Names opened{};
    // Selects the branch of the test: a run that quits must stop in "StartUp", the others must
    // reach the map.
    bool quits = false;
};

// The calls are compared in order and in full, so a missing entry is a check too. Declining
// consent drops "event App Start" but keeps "stats", and a run that ends in an update stops before
// "stats". The row with minimum 9.0.0 would force an update if the check ran, so reaching the map
// proves that it was skipped.
const Case kCases[] = {
    {.name = "FirstStartAsksConsentThenReachesTheMap",
     .calls = {"condition ANALYTICS_TEXT_001", "network", "stats", "event App Start"}},
    {.name = "ConsentNoTurnsAnalyticsOffAndSendsNothing",
     .answers = {FormResult::No},
     .calls = {"condition ANALYTICS_TEXT_001", "network", "stats"},
     .analyticsSaved = false},
    {.name = "ConsentSkipLeavesAnalyticsOn",
     .answers = {FormResult::Skip},
     .calls = {"condition ANALYTICS_TEXT_001", "network", "stats", "event App Start"}},
    {.name = "LaterStartAsksNothing",
     .savedOnlineServices = true,
     .calls = {"network", "stats", "event App Start"}},
    {.name = "OnlineServicesOffSkipsEveryOnlineStep", .savedOnlineServices = false, .calls = {}},
    {.name = "DeclinedNetworkSkipsTheVersionCheckButNotTheStatistics",
     .savedOnlineServices = true,
     .networkAnswers = false,
     .minVersion = "9.0.0",
     .calls = {"network", "stats", "event App Start"}},
    {.name = "OptionalUpdateDeclinedGoesOn",
     .savedOnlineServices = true,
     .maxVersion = "0.2.0",
     .answers = {FormResult::No},
     .calls = {"network", "condition DIALOG_NEW_VER_AVAILABLE_001", "stats", "event App Start"}},
    {.name = "OptionalUpdateTakenOpensTheStoreAndQuits",
     .savedOnlineServices = true,
     .maxVersion = "0.2.0",
     .answers = {FormResult::Yes},
     .calls = {"network", "condition DIALOG_NEW_VER_AVAILABLE_001"},
     .opened = {kStore},
     .quits = true},
    {.name = "ForcedUpdateOpensTheStoreAndQuits",
     .savedOnlineServices = true,
     .minVersion = "0.2.0",
     .calls = {"network", "notification DIALOG_APP_UPDATE_DESCRIPTION_001"},
     .opened = {kStore},
     .quits = true},
    {.name = "ForcedUpdateFromTheRemoteSettingsServer",
     .savedOnlineServices = true,
     .minVersion = "0.2.0",
     .remote = Remote::Server,
     .calls = {"network", "notification DIALOG_APP_UPDATE_DESCRIPTION_001"},
     .opened = {kStore},
     .quits = true},
    {.name = "ForcedUpdateWithAPlainHttpStoreOpensNothingButQuits",
     .savedOnlineServices = true,
     .minVersion = "0.2.0",
     .storeAddress = "http://store.example.com/apps/morvella",
     .calls = {"network", "notification DIALOG_APP_UPDATE_DESCRIPTION_001"},
     .quits = true},
};

// Gives each test its own data folder, the game's real assets, a fixed clock and empty recordings.
// Tests without a parameter share this fixture, so GetParam may be called in the parameterized
// test but not in SetUp or TearDown.
class StartUpFlowTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvella-startup-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        // The save store reads its cipher settings from the game's assets, also between runs.
        _assetFolder = engine::Files::AssetFolder();
        engine::Files::SetAssetFolder(MORVELLA_GAME_ASSETS);
        Calls().clear();
        RecordingAnalytics::Parameters().clear();
        engine::DateTime::SetNowForTesting([] { return kNow; });
        // With the log forced on, the global scene could not switch it off, which one of the tests
        // below checks.
        engine::Application::set_logForcedOn(false);
    }
    // The clock, scripted answers, log switch and folders are shared by the whole process, so they
    // are put back for the tests that follow.
    void TearDown() override {
        engine::DateTime::SetNowForTesting({});
        ScriptedConditionForm::Answers().clear();
        ScriptedPlayFabHelper::NetworkAnswers() = true;
        // A run switches the log off through the global scene, and that would outlast the run.
        engine::Application::set_logEnabled(true);
        engine::Files::SetDataFolder({});
        engine::Files::SetAssetFolder(_assetFolder);
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    /// A record saved before the run, as a later start finds it.
    void SaveRecord(bool onlineServices, engine::DateTime nextUpdate = {}) {
        // Set before the record is written, so that the run finds it in the same folder. The
        // writer's harness ends when this function returns, which is why it has to be called
        // before a GameRun is built.
        engine::Files::SetDataFolder(_folder);
        // The store reads its cipher settings through the running engine's assets.
        Harness writer({.assetFolder = MORVELLA_GAME_ASSETS});
        auto record = std::make_shared<PlayerSaveData>();
        record->set_initialBoot(false);
        // Together with the cleared first-boot flag this makes the run a later start, in which the
        // consent question is not asked.
        record->set_isChceckedAnalyticsAtInitialBoot(true);
        record->set_enableOnlineServices(onlineServices);
        // The default is the earliest date, long past, so an optional update is offered straight
        // away.
        record->set_nextUpdateRequestTime(nextUpdate);
        SaveDataStream::SavePlayerSaveData(record, true);
    }
    void WriteRemoteFile(const Case& c) {
        ASSERT_TRUE(
            engine::Files::TryWriteReplacing(_folder / engine::RemoteSettings::kFileName, RemoteJson(c)));
    }
    static std::string RemoteJson(const Case& c) {
        // A braced list of pairs with string keys becomes a JSON object. The Android keys are the
        // ones these runs respond to, although App Start reports the platform as Linux.
        nlohmann::json json{{"AppVersionMin_Android", c.minVersion},
                            {"AppVersionMax_Android", c.maxVersion},
                            {"StoreURL_Android", c.storeAddress}};
        return json.dump();
    }
    /// From the boot to the title, then a press of start (twice) to the map.
    static void RunToTheMap(GameRun& run) {
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Title"); })) << "the title shows";
        EXPECT_TRUE(run.sawSplash) << "the splash screens ran";
        int changes = 0;
        // Attached before the taps, so a change begun by the first one is counted; changes to
        // other scenes are ignored.
        SelectiveSceneLoader::instance()->onBeginTransition().AddListener(
            [&changes](const std::string& name) {
                if (name == "Map") ++changes;
            });
        // The point is the centre of the 540 x 960 picture. The second tap follows at once, before
        // the test waits for the map, to show that an impatient player starts a single change.
        run.harness.Tap({270, 480});
        run.harness.Tap({270, 480});
        EXPECT_TRUE(TitleSceneMaster::instance()->isAlreadyStarted());
        ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Map"); })) << "the map shows";
        EXPECT_EQ(changes, 1) << "a second press changes nothing";
        EXPECT_TRUE(engine::SceneManager::GetSceneByName("Map_UI").isLoaded());
        EXPECT_FALSE(engine::SceneManager::GetSceneByName("Title").IsValid());
    }

    std::filesystem::path _folder;
    std::filesystem::path _assetFolder;
};

TEST_P(StartUpFlowTest, BootsThroughStartUpAndTheTitle) {
    const Case& c = GetParam();
    // Tests whether a value is present, not what it is: a saved false also writes a record, and an
    // empty one leaves a first start.
    if (c.savedOnlineServices) SaveRecord(*c.savedOnlineServices);
    ScriptedConditionForm::Answers() = c.answers;
    ScriptedPlayFabHelper::NetworkAnswers() = c.networkAnswers;
    // Declared before the run, so it is destroyed after it and can answer for as long as the game
    // is running.
    std::optional<test::TestServer> server;
    if (c.remote == Remote::Server) {
        server.emplace();
        server->ServeText("/remote", RemoteJson(c), "application/json");
        server->Start();
        engine::RemoteSettings::Main().set_address(server->url("/remote"));
    } else {
        WriteRemoteFile(c);
    }

    // The record, the answers and the settings are in place by now, because start-up reads them as
    // it goes.
    GameRun run(_folder, {});
    if (c.quits) {
        // The condition never holds, so this just gives the run time to go wrong; the checks below
        // then show one quit and no step past "StartUp".
        EXPECT_FALSE(run.RunUntil([] { return false; }, 900));
        EXPECT_EQ(run.harness.quitCount(), 1);
        EXPECT_FALSE(run.sawSplash) << "no splash after the update";
        EXPECT_EQ(engine::FindFirstObjectOfType<AnimationSplashScreen>(), nullptr);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "StartUp");
    } else {
        RunToTheMap(run);
        EXPECT_EQ(run.harness.quitCount(), 0);
    }
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(run.harness.openedAddresses(), c.opened);
    // An empty optional differs from false, so a first start counts as online and expects the
    // status line. It is missing when the network check fails or the saved switch is off.
    EXPECT_EQ(run.harness.log().Contains("[Version Status] "),
              c.networkAnswers && c.savedOnlineServices != false);
    // Compared as a string, since comparing two char pointers would compare addresses and not
    // text.
    if (c.storeAddress != std::string(kStore)) {
        EXPECT_TRUE(run.harness.log().Contains("is not an https:// address"));
    }
    // Holds for the plain http store as well, so that refusal is logged below the level of an
    // error.
    EXPECT_EQ(run.harness.log().CountAtLeast(engine::LogLevel::Error), 0);

    // What the player's record kept.
    SaveDataStream::Forget();
    // The record was forgotten just before, so this reads what the run really saved and not the
    // object it worked with.
    std::shared_ptr<PlayerSaveData> saved = SaveDataStream::TryGetOrLoadPlayerSaveData();
    EXPECT_FALSE(saved->initialBoot());
    EXPECT_EQ(saved->enableAnalytics(), c.analyticsSaved);
    EXPECT_EQ(saved->isChceckedAnalyticsAtInitialBoot(), c.consentSaved);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUpFlowTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names must be unique and made of letters, digits or
                             // underscores, so the rows' names have to keep to that.
                             return std::string(info.param.name);
                         });

TEST_F(StartUpFlowTest, TheOptionalUpdateIsOfferedAgainOnlyAfterItsInterval) {
    SaveRecord(true);
    const Case offer{.maxVersion = "0.2.0"};
    WriteRemoteFile(offer);
    // One answer for the first run; the second is expected to ask nothing.
    ScriptedConditionForm::Answers() = {FormResult::No};
    {
        // The inner block ends this run completely before the clock is moved and the game starts
        // again on the same folder.
        GameRun run(_folder, {});
        RunToTheMap(run);
        EXPECT_TRUE(run.harness.log().Contains("[Next update time] 0001-01-01 00:00:00"));
    }
    // Declining stores the moment of the answer plus twelve hours, here 21:00.
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->nextUpdateRequestTime(), kNow.AddHours(12));

    // A restart eleven hours later: no offer.
    engine::DateTime::SetNowForTesting([] { return kNow.AddHours(11); });
    // Cleared so that the final list holds the second run alone. At 20:00 that run is one hour
    // short of the stored time.
    Calls().clear();
    {
        GameRun run(_folder, {});
        RunToTheMap(run);
        EXPECT_TRUE(run.harness.log().Contains("[Next update time] 2026-12-27 21:00:00"));
        EXPECT_TRUE(run.harness.log().Contains("[Not reached next update time]"));
    }
    EXPECT_EQ(Calls(), (Names{"network", "stats", "event App Start"}));
}

TEST_F(StartUpFlowTest, AppStartCarriesTheVersionAndThePlatform) {
    GameRun run(_folder, {});
    ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Title"); }));
    ASSERT_EQ(RecordingAnalytics::Parameters().size(), 1u);
    // The text is compared, so the order of the keys counts as well: Version comes before
    // Platform.
    EXPECT_EQ(RecordingAnalytics::Parameters()[0].dump(), R"({"Version":"0.1.0","Platform":"Linux"})");
}

TEST_F(StartUpFlowTest, WithoutDialogsNoConsentIsRecordedAndNoUpdateQuits) {
    // This minimum would force an update if a dialog could be shown. Without one the game goes on
    // to the map instead of quitting unexplained.
    Case forced{.minVersion = "0.2.0"};
    WriteRemoteFile(forced);
    GameRun run(_folder, {.dialogs = false});
    RunToTheMap(run);
    EXPECT_EQ(Calls(), (Names{"network", "stats", "event App Start"}));
    EXPECT_EQ(run.harness.quitCount(), 0);
    EXPECT_TRUE(run.harness.openedAddresses().empty());
    SaveDataStream::Forget();
    // The question was not put to the player, so it must stay open for a later start, even though
    // App Start was sent.
    EXPECT_FALSE(SaveDataStream::TryGetOrLoadPlayerSaveData()->isChceckedAnalyticsAtInitialBoot());
}

TEST_F(StartUpFlowTest, TheGlobalScenesOwnHelperAnswersTheNetworkCheckAtOnce) {
    // No title id: the embedded backend needs no network, so the version check runs.
    WriteRemoteFile(Case{});
    GameRun run(_folder, {.online = false});
    RunToTheMap(run);
    // The consent dialog is still scripted and leaves its entry, while the global scene's own
    // helper records neither "network" nor "stats".
    EXPECT_EQ(Calls(), (Names{"condition ANALYTICS_TEXT_001"}));
    EXPECT_TRUE(run.harness.log().Contains("[Version Status] "));
}

TEST_F(StartUpFlowTest, TheGlobalSceneSwitchesTheLogOffAndSetsSixtyFrames) {
    // Set to another value first, so the 60 below can only come from the run.
    engine::Application::set_targetFrameRate(0);
    GameRun run(_folder, {});
    ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("StartUp"); }));
    EXPECT_FALSE(engine::Log::IsEnabled());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(StartUpFlowTest, VerboseKeepsTheLogOn) {
    // Must be set before the run is built, since the global scene decides about the log while it
    // starts.
    engine::Application::set_logForcedOn(true);
    GameRun run(_folder, {});
    ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("StartUp"); }));
    EXPECT_TRUE(engine::Log::IsEnabled());
    // TearDown turns the log on but does not touch this flag, so it is cleared here.
    engine::Application::set_logForcedOn(false);
}

}  // namespace
}  // namespace morvella::testing

namespace morvella::testing {

/// Shows a dialog from outside start-up.
class StartUpOtherCaller : public engine::Component {};
MV_REGISTER_COMPONENT(StartUpOtherCaller);

namespace {

// The dialogs' buttons on the harness's 540 x 960 picture, from the bottom left.
constexpr engine::Vector2 kConditionNo{170, 345};
constexpr engine::Vector2 kNotificationOk{270, 360};

// Runs with the global scene's own dialogs, which the test answers by tapping their buttons. The
// table of cases belongs to the base suite and is not repeated for this one.
class RealDialogFlowTest : public StartUpFlowTest {
protected:
    // Runs the game until the chosen dialog is open and ready for a tap. The result is null if it
    // does not come up in time, or if it is still not fully opaque after the extra frames, so
    // callers must check it before they tap.
    static BaseAnimationForm* WaitingDialog(GameRun& run, bool notification) {
        GeneralFormProvider* provider = nullptr;
        BaseAnimationForm* form = nullptr;
        const bool up = run.RunUntil([&] {
            // Looked up anew each time, because the provider does not exist until the global scene
            // has been loaded.
            provider = GeneralFormProvider::instance();
            if (!provider) return false;
            form = notification ? static_cast<BaseAnimationForm*>(provider->GetNotificationForm())
                                : static_cast<BaseAnimationForm*>(provider->GetConditionForm());
            return form && form->isInProgress();
        });
        if (!up) return nullptr;
        // Past the show delay, into the wait: a click before would be overwritten.
        run.RunUntil([] { return false; }, 20);
        return form->canvasGroup()->alpha() >= 1 ? form : nullptr;
    }
};

TEST_F(RealDialogFlowTest, AFirstStartAsksInTheRealDialogAndNoTurnsAnalyticsOff) {
    Case quiet{};
    // Default settings make no update due, so the consent dialog is the one question in this run.
    WriteRemoteFile(quiet);
    GameRun run(_folder, {.realDialogs = true});
    BaseAnimationForm* dialog = WaitingDialog(run, false);
    ASSERT_NE(dialog, nullptr) << "the consent dialog shows";
    // The form was requested with notification set to false, so it is the condition dialog.
    auto* condition = static_cast<ConditionForm*>(dialog);
    EXPECT_EQ(condition->labels().localizedContent()->localizationKey(), LocalizationKey::ANALYTICS_TEXT_001);
    EXPECT_FALSE(run.sawSplash) << "the question comes before the splashes";
    run.harness.Tap(kConditionNo);
    RunToTheMap(run);
    EXPECT_EQ(condition->result(), FormResult::No);
    // The real dialogs do not write to the recorded calls, so there is no "condition" entry here,
    // unlike in the scripted runs.
    EXPECT_EQ(Calls(), (Names{"network", "stats"})) << "no App Start without analytics";
    SaveDataStream::Forget();
    std::shared_ptr<PlayerSaveData> saved = SaveDataStream::TryGetOrLoadPlayerSaveData();
    EXPECT_FALSE(saved->enableAnalytics());
    EXPECT_TRUE(saved->isChceckedAnalyticsAtInitialBoot());
}

TEST_F(RealDialogFlowTest, AForcedUpdateExplainsItselfAndOkOpensTheStoreAndQuits) {
    SaveRecord(true);
    Case forced{.minVersion = "0.2.0"};
    WriteRemoteFile(forced);
    GameRun run(_folder, {.realDialogs = true});
    BaseAnimationForm* dialog = WaitingDialog(run, true);
    ASSERT_NE(dialog, nullptr) << "the update notice shows";
    EXPECT_TRUE(run.harness.openedAddresses().empty()) << "nothing before OK";
    run.harness.Tap(kNotificationOk);
    // Nothing is waited for; the limit of 300 leaves time for the dialog to close, the store to
    // open and the quit to arrive.
    EXPECT_FALSE(run.RunUntil([] { return false; }, 300));
    EXPECT_EQ(run.harness.openedAddresses(), (Names{kStore}));
    EXPECT_EQ(run.harness.quitCount(), 1);
}

TEST_F(RealDialogFlowTest, AConsentDialogBusyElsewhereRefusesAndTheQuestionStaysOpen) {
    Case quiet{};
    WriteRemoteFile(quiet);
    GameRun run(_folder, {.realDialogs = true});
    // Another caller holds the dialog when start-up asks.
    ASSERT_TRUE(run.RunUntil([] { return GeneralFormProvider::instance() != nullptr; }));
    BaseConditionForm* form = GeneralFormProvider::instance()->GetConditionForm();
    // Created in the global scene, so the changes from "BootScene" to "Title" do not remove the
    // caller along with a scene.
    engine::SceneObject* other =
        engine::SceneObject::Create("OtherCaller", engine::SceneManager::GetSceneByName("GlobalScene"));
    bool shown = false;
    // Claims the dialog as soon as the provider exists, ahead of start-up's own question. The flag
    // is set before the call returns and tells whether the claim succeeded.
    form->StartShow(*other->AddComponent<StartUpOtherCaller>(), shown);
    ASSERT_TRUE(shown);
    // Nobody taps the dialog in this test, so reaching the title proves that start-up does not
    // wait for the other caller to finish.
    ASSERT_TRUE(run.RunUntil([&] { return run.IsSettledOn("Title"); })) << "start-up goes on";
    EXPECT_EQ(form->showCount(), 1) << "start-up's show was refused";
    SaveDataStream::Forget();
    std::shared_ptr<PlayerSaveData> saved = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // A refused question is not an answer: analytics keeps its value of on, and the record does
    // not claim that the player was asked.
    EXPECT_TRUE(saved->enableAnalytics());
    EXPECT_FALSE(saved->isChceckedAnalyticsAtInitialBoot()) << "asked again at the next start";
}

}  // namespace
}  // namespace morvella::testing
