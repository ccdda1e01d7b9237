/*
 * Fills the embedded backend with invented players and then opens ranking views on request.
 * Prepare runs as a routine from Start: it logs each player in and uploads their data in turn,
 * writes the last one's identity into the save, and has the notification store load its stats.
 * Only then does it set _ready, which Open tests before it shows a column view, the stage view or
 * a notice form.
 */
#include "devtools/RankingDev.h"

#include <memory>
#include <vector>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "online/MVPlayFabHelper.h"
#include "online/NotificationStatDataStore.h"
#include "startup/WaitForRoutine.h"
#include "ui/forms/GeneralFormProvider.h"

namespace morvella {
namespace {

constexpr const char* kDevAccount = "000000-rankingdev";

struct Invented {
    const char* customId;
    const char* name;
    int value;
};
const Invented kPlayers[] = {{"000000-rankingdev-a", "さくら桜子", 9000},
                             {"000000-rankingdev-b", "Rook", 7000},
                             {"000000-rankingdev-c", "<i>Mark</i>", 7000},
                             {"000000-rankingdev-d", "Wanderer10", 3000}};

// Gives null when the settings or their waypoint list are missing; callers hand the result on as
// it is.
std::shared_ptr<MapWaypointData> FirstStage() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings && settings->waypointDataList() ? settings->waypointDataList()->GetWaypointData("S01")
                                                    : nullptr;
}

}  // namespace

MV_REGISTER_COMPONENT(RankingDev);
MV_REGISTER_METHOD(RankingDev, Open);

void RankingDev::Reflect(engine::Reflector& r) {
    r("_status", _status)("_columns", _columns)("_stage", _stage);
}

void RankingDev::Say(const std::string& text) {
    if (engine::Text* status = _status.get()) status->set_text(text);
}

void RankingDev::Start() {
    StartRoutine(Prepare());
}

// Each player logs in (which makes the account), takes a name, a statistic and a stage best.
engine::Routine RankingDev::Prepare() {
    backend::BackendClient& client = MVPlayFabHelper::Client();
    // Everything below writes accounts and scores, so it runs only against a client that reports
    // itself local.
    if (!client.IsLocal()) {
        Say("RankingDev needs the embedded backend (no hosted title set)");
        co_return;
    }
    Say("Making the invented players...");
    std::vector<Invented> players(std::begin(kPlayers), std::end(kPlayers));
    // Added last on purpose: the client stays logged in as whoever came last, and ownId ends up
    // holding that player's id for the save.
    players.push_back({kDevAccount, "DevPlayer", 5000});
    std::string ownId;
    const auto done = std::make_shared<bool>(false);
    // Generic, so it fits the error callback's type. A failed login also ends the wait, and the
    // loop goes on instead of hanging.
    const auto answered = [done](const auto&) { *done = true; };
    for (const Invented& player : players) {
        *done = false;
        client.LoginWithCustomID(
            {player.customId, true},
            [&ownId, done](const backend::LoginResult& reply) {
                ownId = reply.PlayFabId;
                *done = true;
            },
            answered);
        while (!*done) co_await engine::NextFrame{};
        // The rest go out together; the backend answers them in order.
        int left = 3;
        // Used for both success and failure, so each of the three requests lowers the count once
        // however it ends. It refers to a local in the coroutine's frame, which is why the loop
        // must wait for zero before left goes out of scope.
        const auto counted = [&left](const auto&) { --left; };
        client.UpdateUserTitleDisplayName({player.name}, counted, counted);
        backend::UpdatePlayerStatisticsRequest stats;
        // Whole-number division: a player with 9000 gets 90 in each listed statistic, while the
        // stage upload below sends the full 9000.
        for (const std::string& statName : MVGameSettings::main()->statSettingsList()->GetStatNames(true))
            stats.Statistics.push_back({statName, player.value / 100});
        client.UpdatePlayerStatistics(stats, counted, counted);
        backend::ExecuteCloudScriptRequest upload;
        upload.FunctionName = "UploadScoreWithAntiCheat";
        upload.FunctionParameter["StatisticName"] = "Stage_001";
        upload.FunctionParameter["Value"] = player.value;
        client.ExecuteCloudScript(upload, counted, counted);
        while (left > 0) co_await engine::NextFrame{};
    }
    std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // The save takes the same id, name and backend id as the last login, so the game's own code
    // sees that player as the local one.
    save->set_playerID(kDevAccount);
    save->set_playerName("DevPlayer");
    save->set_playFabID(ownId);
    // A store of another type, or none, skips this step and the scene still becomes ready.
    if (auto* store = dynamic_cast<NotificationStatDataStore*>(BaseNotificationStatDataStore::instance())) {
        // Each wait lets one initialisation finish before the next step, since the stat list is
        // read straight afterwards.
        co_await WaitForRoutine(store->StartRoutine(store->InitializeStats()));
        store->StartInitializeStageStat(FirstStage());
        co_await WaitForRoutine(store->StartRoutine(store->WaitInitializeStageStat()));
        // Marks the first stat as awaiting confirmation, if there is one. The pointer goes into
        // the store's own list, so the change is made in place.
        if (NotificationStatData* first =
                store->localStatDatas().empty() ? nullptr : &store->localStatDatas()[0])
            first->needConfirm = true;
    }
    _ready = true;
    Say("Ready: logged in as DevPlayer beside four invented players");
}

void RankingDev::Open(const std::string& what) {
    if (!_ready) {
        Say("Not ready yet");
        return;
    }
    // Set even when the name matches nothing below or the matching view is not assigned.
    Say("Showing " + what);
    if (what == "categories" && _columns) StartRoutine(_columns->Show());
    if (what == "stage" && _stage) {
        // The stage must be set before Show starts, so that the view opens with its data.
        _stage->SetWaypointData(FirstStage());
        StartRoutine(_stage->Show());
    }
    if (what == "rankUp" || what == "rankIn" || what == "tier" || what == "stageNotice")
        StartRoutine(ShowNotice(what));
}

// The parameter is a reference to the caller's string, so every read of it comes before the
// co_await; a read after it could find the string gone.
engine::Routine RankingDev::ShowNotice(const std::string& what) {
    GeneralFormProvider* provider = GeneralFormProvider::instance();
    const bool stage = what == "stageNotice";
    NotificationUpForm* form =
        provider ? (stage ? provider->GetStageRankNotificationForm() : provider->GetNotificationUpForm())
                 : nullptr;
    const MVGameSettings* settings = MVGameSettings::main();
    if (!form || !settings) {
        Say("No notice form");
        co_return;
    }
    using Type = NotificationStatData::NotificationType;
    if (stage) {
        form->SetMapWaypintData(FirstStage());
        // Fixed sample numbers that exercise the form; they are not taken from the players made in
        // Prepare.
        form->SetInfo(Type::UpdateTier, 140, 37);
    } else {
        // front() needs at least one stat setting in the list. The three names that follow exclude
        // one another, so SetInfo is called once.
        form->SetStatSettings(settings->statSettingsList()->GetAll().front());
        if (what == "rankUp") form->SetInfo(Type::Update, 11, 4);
        if (what == "rankIn")
            form->SetInfo(Type::updateAtFirstTime, NotificationStatData::UnknownPosition, 0);
        if (what == "tier") form->SetInfo(Type::UpdateTier, 200, 37);
    }
    // Waits until the form's Show routine ends, so "Closed" appears only after that.
    co_await WaitForRoutine(StartRoutine(form->Show()));
    Say("Closed");
}

}  // namespace morvella
