// The road after a stage on the game's own scenes and the embedded backend: the first stage
// played to its end, then "Interlude", where a player without an account types a name and the
// run goes up, then "Map". The backend's file holds the run's amounts and best, and the rise
// past the invented players already on the boards leaves a notice pending for the map.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVVolatileData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "map/MapWaypointDataList.h"
#include "online/MVPlayFabHelper.h"
#include "online/NotificationStatDataStore.h"
#include "online/backend/EmbeddedBackend.h"
#include "stage/GameMain.h"
#include "startup/SceneBooter.h"
#include "startup/SelectiveSceneLoader.h"
#include "support/Harness.h"
#include "support/ScreenClicks.h"
#include "ui/BasePrinter.h"
#include "ui/MainSceneUI.h"
#include "ui/forms/GeneralFormProvider.h"
#include "ui/forms/InputFieldForm.h"
#include "ui/forms/NotificationForm.h"

namespace morvella::testing {
namespace {

// A missing form or a form without a root counts as not showing, so the waits below can poll this
// at any time.
bool IsShowing(const BaseAnimationForm* form) {
    return form && form->root() && form->root()->activeInHierarchy();
}

// The steps build on each other: the rivals must be in the backend's file before the game opens
// it, the run must be recorded before the interlude can send it, and the account must exist before
// the scene changes to the map. The store is read before and after the sending to show the amounts
// leaving it.
TEST(StageToMapFlow, AStageThenTheInterludeSendsTheRunAndLeavesANoticeForTheMap) {
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0});
    // Invented players below what any run scores, each through the backend's own calls.
    {
        // Works on the same file in the data folder that the game's backend uses later. The
        // enclosing block destroys this instance before the game boots, so the two do not hold the
        // file at the same time.
        backend::EmbeddedBackend players(harness.dataFolder() / backend::EmbeddedBackend::kFileName);
        for (const char* id : {"010101-a", "010101-b"}) {
            // Counts successes only. The failure callbacks do nothing, so any failed call shows up
            // as a total below 3.
            int done = 0;
            players.LoginWithCustomID(
                {id, true}, [&](const auto&) { ++done; }, [](const auto&) {});
            // The login is completed on its own first, because the display name and the statistics
            // belong to the player who is logged in.
            players.Poll();
            players.UpdateUserTitleDisplayName(
                {std::string("Rival") + id[8]}, [&](const auto&) { ++done; }, [](const auto&) {});
            backend::UpdatePlayerStatisticsRequest stats;
            // Each rival gets the value 1 in both statistics, low enough for one run to overtake,
            // which is what produces the notice checked at the end.
            stats.Statistics.push_back({"PeopleConnected", 1});
            stats.Statistics.push_back({"TotalEarnings", 1});
            players.UpdatePlayerStatistics(
                stats, [&](const auto&) { ++done; }, [](const auto&) {});
            players.Poll();
            ASSERT_EQ(done, 3);
        }
    }
    // Has to come before the load, so that the hook is in place when "Main" starts.
    SceneBooter::InstallBootHook();
    harness.Load("Main");
    ASSERT_TRUE(harness.StepUntil([] { return GameMain::instance() != nullptr; }, 180));
    harness.Step(60);
    GameMain* main = GameMain::instance();
    ASSERT_EQ(main->currentStateIs(), GameMain::StateIs::PickedUp);
    // As the stage card's play button does.
    std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    save->set_currentProgressID("S01");
    auto* store = dynamic_cast<NotificationStatDataStore*>(BaseNotificationStatDataStore::instance());
    ASSERT_NE(store, nullptr);
    // Tells the store which waypoint the coming run belongs to; the stage's record is looked up
    // under that waypoint at the end.
    store->SetCurrentStageStat(MVGameSettings::main()->waypointDataList()->GetWaypointData("S01"));

    harness.Tap({270, 480});
    // The save has no entry for the stage until the run is recorded, so null simply means not yet.
    auto played = [&] {
        const StageSaveData* entry = save->stageSaveDataList().GetStageSaveData("S01");
        return entry && entry->playCount() == 1;
    };
    // The player presses the receipt's map button once it has come in.
    bool pressed = false;
    // A wait condition that also acts: it runs while the game is stepped, presses the map button
    // the first time it is active, and still answers whether the run is recorded. The flag limits
    // it to one press, and the null checks cover the time when the UI, its printer or the button
    // does not exist.
    auto pressMapThenPlayed = [&] {
        BasePrinter* printer = MainSceneUI::instance() ? MainSceneUI::instance()->printer() : nullptr;
        engine::Button* map = printer ? printer->GetMapButton() : nullptr;
        if (!pressed && map && map->sceneObject()->activeInHierarchy()) {
            map->onClick().Invoke();
            pressed = true;
        }
        return played();
    };
    ASSERT_TRUE(harness.StepUntil(pressMapThenPlayed, 60 * 150)) << "the run's record";
    // Kept for the end, where the same number must turn up in the backend's file.
    const int best = save->stageSaveDataList().GetStageSaveData("S01")->score();
    EXPECT_GT(best, 0);
    EXPECT_GT(store->GetStatData(StatType::TotalEarnings)->addValue, 0)
        << "the run's amounts wait in the store";
    harness.Step(60);

    // As the result card's map button does.
    MVVolatileData::set_interludeProcess(InterludeProcess::MainToMap);
    // The interlude process is set first, so the value is already there when the new scene starts.
    ASSERT_TRUE(SelectiveSceneLoader::instance()->TransitScene("Interlude"));
    auto* provider = GeneralFormProvider::instance();
    InputFieldForm* nameForm = provider->GetInputFieldForm();
    auto* notice = dynamic_cast<NotificationForm*>(provider->GetNotificationForm());
    ASSERT_TRUE(harness.StepUntil([&] { return IsShowing(nameForm); }, 240)) << "an account is offered";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Interlude");
    harness.Step(40);
    if (const char* folder = std::getenv("MORVELLA_TEST_PICTURES"))
        harness.SavePicture(std::filesystem::path(folder) / "interlude.png");
    // The injected text names no target and goes to the focused field, so the click has to come
    // before it.
    Click(harness, *nameForm->inputField());
    engine::InputField::InjectText("Kaito");
    harness.Step(2);
    Click(harness, *nameForm->yesButton());
    // The limit is 8 * 60 + 120 = 600 steps; the wait ends as soon as the notice shows.
    ASSERT_TRUE(harness.StepUntil([&] { return IsShowing(notice); }, 8 * 60 + 120)) << "the account is made";
    harness.Step(40);
    Click(harness, *notice->okButton());

    ASSERT_TRUE(
        harness.StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "Map"; }, 600));
    EXPECT_TRUE(MVPlayFabHelper::IsLoggedIn());
    // The same amount was above 0 before the interlude, so 0 here means it was handed over and
    // will not be counted again with the next run.
    EXPECT_EQ(store->GetStatData(StatType::TotalEarnings)->addValue, 0) << "sent";
    EXPECT_FALSE(store->GetDataToNeedNotification().empty()) << "the rise past the rivals waits for the map";
    const NotificationStatData* stage = store->GetStageStatData(store->currentStageWaypoint());
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isEntry);

    std::ifstream file(harness.dataFolder() / backend::EmbeddedBackend::kFileName);
    std::stringstream text;
    text << file.rdbuf();
    // The last argument turns exceptions off: a broken file gives a discarded value, which the
    // next line reports as an ordinary test failure.
    const nlohmann::json written = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(written.is_discarded());
    const std::string dump = written.dump();
    // The searches run over the whole document as text, so they do not depend on where the backend
    // places a value. A failure prints only the first 400 characters.
    EXPECT_NE(dump.find("\"Stage_001\""), std::string::npos) << dump.substr(0, 400);
    EXPECT_NE(dump.find(std::to_string(best)), std::string::npos) << "the best went up";
    EXPECT_NE(dump.find("Kaito"), std::string::npos);

    // The selection is reached through main(), so it must be cleared before main itself is set to
    // null.
    MVGameSettings::main()->waypointDataList()->set_selected(nullptr);
    MVGameSettings::set_main(nullptr);
    MVRuntimeData::Initialize();
}

}  // namespace
}  // namespace morvella::testing
