/*
 * Keeps the player's leaderboard records in step with the online service: a list with one record
 * per configured statistic, and a dictionary of stage records keyed by statistic name.
 * Initialization routines log in if allowed and load starting positions without announcing them;
 * the later update routines feed new positions through NotificationStatData, which marks rises.
 * The notification methods then collect and clear those marks for the statistics and the current
 * stage. Locally added amounts travel the other way, through UploadStatsValue. Replies arrive in
 * callbacks while a routine waits, so records may have changed or gone since the request.
 */
#include "online/NotificationStatDataStore.h"

#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointData.h"
#include "map/MapWaypointDataList.h"
#include "map/WaypointTypeHelper.h"
#include "online/MVPlayFabHelper.h"
#include "startup/WaitForRoutine.h"

namespace morvella {
namespace {

const engine::Logger log{"online"};
constexpr const char* kPositionFailed = "Ranking上の位置を取得できませんでした。";

// Null when there is no helper instance or it is of another type, so each routine checks the
// result before using it.
MVPlayFabHelper* Helper() {
    return dynamic_cast<MVPlayFabHelper*>(BasePlayFabHelper::instance());
}

// Accepts a null waypoint or one without settings and gives an empty name, so callers can build a
// lookup key before they test the waypoint.
std::string StageStatName(const std::shared_ptr<MapWaypointData>& waypoint) {
    return waypoint && waypoint->statSettings() ? waypoint->statSettings()->playFabStatName : std::string();
}

}  // namespace

MV_REGISTER_COMPONENT(NotificationStatDataStore);

// Records start with no entry, iteration 0 and unknown positions. The list is cleared before the
// settings are checked, so missing settings leave it empty rather than stale.
void NotificationStatDataStore::InitializeNotificationStatData(std::vector<NotificationStatData>* list,
                                                               bool onlyEnabled) {
    if (!list) return;
    list->clear();
    const MVGameSettings* settings = MVGameSettings::main();
    if (!settings || !settings->statSettingsList()) return;
    for (const std::shared_ptr<StatSettings>& entry : settings->statSettingsList()->GetAll())
        if (!onlyEnabled || entry->enabled) list->emplace_back(entry, false, 0);
}

void NotificationStatDataStore::Reflect(engine::Reflector& r) {
    r("_canIfLogin", _canIfLogin);
}

void NotificationStatDataStore::Awake() {
    BaseNotificationStatDataStore::Awake();
    // Disabled statistics are included too, which keeps the records in the order of the full
    // settings list; InitializeStats pairs them with the reply by index.
    InitializeNotificationStatData(&_localStatDatas, false);
    WarnOfStageNameMismatch();
}

void NotificationStatDataStore::ResetToWake() {
    // The routines are stopped while their handles are still held; once cleared, the handles could
    // no longer stop them.
    StopRoutine(_runningSelfInitialization);
    StopRoutine(_initializeStageStatRoutine);
    _runningSelfInitialization = {};
    _initializeStageStatRoutine = {};
    _isInitialized = false;
    _stageStatDataDict.clear();
    _currentStageWaypoint.reset();
    // Rebuilding the list drops unsent addValue amounts and pending notifications, and invalidates
    // pointers handed out by GetStatData or GetDataToNeedNotification.
    InitializeNotificationStatData(&_localStatDatas, false);
}

void NotificationStatDataStore::WarnOfStageNameMismatch() {
    // Best scores go up under the positional name and boards are read under the settings'
    // one: a stage whose two differ would never see its own best.
    const MVGameSettings* settings = MVGameSettings::main();
    if (!settings || !settings->waypointDataList()) return;
    std::vector<std::shared_ptr<MapWaypointData>> stages;
    settings->waypointDataList()->GetWaypointList(stages, true, true,
                                                  WaypointTypeHelper::GetMask(WaypointType::Stage));
    for (const std::shared_ptr<MapWaypointData>& stage : stages) {
        const std::optional<std::string> uploaded = MVPlayFabHelper::GetCurrentStageStatisticId(stage->id());
        const std::string read = StageStatName(stage);
        // A stage with no upload name counts as a mismatch as well, and is logged with an empty
        // one.
        if (uploaded && *uploaded == read) continue;
        log.Warning("Stage {} reads its board as \"{}\" but uploads its best as \"{}\"", stage->id(), read,
                    uploaded.value_or(""));
        // One warning is enough to show the settings disagree, so the check ends at the first such
        // stage.
        return;
    }
}

// Each way out clears _runningSelfInitialization, and _isInitialized is set only by a successful
// reply, so after a failed login or request the routine can be run again.
engine::Routine NotificationStatDataStore::InitializeStats() {
    if (_isInitialized) {
        _runningSelfInitialization = {};
        co_return;
    }
    MVPlayFabHelper* helper = Helper();
    if (helper && _canIfLogin) co_await WaitForRoutine(StartRoutine(helper->ProcessAccountConnection(false)));
    // Tested after the optional connection attempt, so a login made elsewhere is enough even when
    // _canIfLogin is off.
    if (!helper || !MVPlayFabHelper::IsLoggedIn()) {
        _runningSelfInitialization = {};
        co_return;
    }
    const MVPlayFabHelper::StatisticsInfoCallback onInfo =
        [this](bool ok, const std::vector<MVPlayFabHelper::PlayerStatisticsInfo>* list) {
            if (!ok || !list) return;
            // Reply and records are matched by index, so both have to follow the same order; the
            // double bound guards against lists of different length.
            for (size_t i = 0; i < list->size() && i < _localStatDatas.size(); ++i) {
                const MVPlayFabHelper::PlayerStatisticsInfo& info = (*list)[i];
                NotificationStatData& record = _localStatDatas[i];
                record.isEntry = info.isEntry;
                record.iteration = info.iteration;
                // SetPosition makes the loaded place the baseline for later comparisons, so the
                // first reading announces nothing. Without an entry the positions stay unknown.
                if (info.isEntry) record.SetPosition(info.position);
            }
            _isInitialized = true;
        };
    co_await WaitForRoutine(StartRoutine(helper->ProcessGetPlayerStatisticsInfo(onInfo)));
    _runningSelfInitialization = {};
}

// Amounts are taken out of the records before the request is sent, so anything added while it runs
// is kept for the next upload instead of being lost or sent twice.
engine::Routine NotificationStatDataStore::UploadStatsValue() {
    MVPlayFabHelper* helper = Helper();
    if (!helper) co_return;
    std::vector<MVPlayFabHelper::StatData> items;
    for (NotificationStatData& record : _localStatDatas) {
        if (record.addValue == 0 || !record.settings) continue;
        items.push_back({record.settings->playFabStatName, record.addValue});
        record.addValue = 0;
    }
    // The callback holds its own copy of the items, because the records were already zeroed and
    // the copy is the only trace of what was taken.
    const MVPlayFabHelper::UpdateStatisticsCallback onSent =
        [this, items](bool ok, const auto*, const MVPlayFabHelper::Error* error) {
            if (ok) return;
            if (error) log.Error("{}", error->GenerateErrorReport());
            // Taken amounts go back on top of any added meanwhile, for the next interlude.
            for (const MVPlayFabHelper::StatData& item : items)
                for (NotificationStatData& record : _localStatDatas)
                    if (record.settings && record.settings->playFabStatName == item.name) {
                        // Added, not assigned: if 5 was taken, 2 more came in during the request
                        // and it failed, the record ends at 7.
                        record.addValue += item.value;
                        // Each amount goes back to a single record, so a repeated name can't
                        // restore it twice.
                        break;
                    }
        };
    co_await WaitForRoutine(StartRoutine(MVPlayFabHelper::UpdateStatistics(items, onSent)));
}

engine::Routine NotificationStatDataStore::UpdateStatsPosition() {
    MVPlayFabHelper* helper = Helper();
    if (!helper || !MVPlayFabHelper::IsLoggedIn()) co_return;
    const MVPlayFabHelper::StatisticsInfoCallback onInfo =
        [this](bool ok, const std::vector<MVPlayFabHelper::PlayerStatisticsInfo>* list) {
            if (!ok || !list) {
                log.Error("{}", kPositionFailed);
                return;
            }
            // Here records are found by statistic type rather than by index. Statistics without an
            // entry are passed over and keep their last positions.
            for (const MVPlayFabHelper::PlayerStatisticsInfo& info : *list)
                if (info.isEntry && info.settings)
                    UpdateStatData(info.settings->statType, info.iteration, info.position);
        };
    co_await WaitForRoutine(StartRoutine(helper->ProcessGetPlayerStatisticsInfo(onInfo)));
}

void NotificationStatDataStore::UpdateStatData(StatType statType, std::int32_t iteration,
                                               std::int32_t position) {
    NotificationStatData* record = GetStatData(statType);
    if (!record) return;
    // On a new iteration this sets all three positions to the new place, so the next call sees no
    // rise. With a best of 40 and a first place of 900 after a reset, the best becomes 900; left
    // at 40, it would hide later rises on the new board.
    record->UpdateIteration(iteration, position);
    record->UpdateCurrentPosition(position);
}

// The pointer refers into _localStatDatas and is valid only until that list is rebuilt. Null means
// no record has this type.
NotificationStatData* NotificationStatDataStore::GetStatData(StatType statType) {
    for (NotificationStatData& record : _localStatDatas)
        if (record.settings && record.settings->statType == statType) return &record;
    return nullptr;
}

// Looks at needConfirm, which is separate from notificationType: TurnNotificationTypeToNone
// doesn't clear it.
bool NotificationStatDataStore::IsAnyStatsNeedConfirm() const {
    for (const NotificationStatData& record : _localStatDatas)
        if (record.needConfirm) return true;
    return false;
}

bool NotificationStatDataStore::CheckIfNotificationIs() const {
    // The lookup runs before the waypoint is tested, which works because StageStatName accepts
    // null; the condition below then rejects a missing stage.
    auto found = _stageStatDataDict.find(StageStatName(_currentStageWaypoint));
    if (_currentStageWaypoint && found != _stageStatDataDict.end() &&
        found->second.notificationType != NotificationStatData::NotificationType::None)
        return true;
    for (const NotificationStatData& record : _localStatDatas)
        if (record.notificationType != NotificationStatData::NotificationType::None) return true;
    return false;
}

// The current stage comes first, then the statistics in list order. The pointers refer to the
// stored records, so they must not be kept across ResetToWake.
std::vector<NotificationStatData*> NotificationStatDataStore::GetDataToNeedNotification() {
    std::vector<NotificationStatData*> pending;
    if (NotificationStatData* stage = GetNeedNotificationStageStatData(_currentStageWaypoint))
        pending.push_back(stage);
    for (NotificationStatData& record : _localStatDatas)
        if (record.notificationType != NotificationStatData::NotificationType::None)
            pending.push_back(&record);
    return pending;
}

// Only the current stage's record is cleared; other loaded stages keep their pending notification
// until they become current.
void NotificationStatDataStore::TurnNotificationTypeToNone() {
    if (NotificationStatData* stage = GetNeedNotificationStageStatData(_currentStageWaypoint))
        stage->notificationType = NotificationStatData::NotificationType::None;
    for (NotificationStatData& record : _localStatDatas)
        record.notificationType = NotificationStatData::NotificationType::None;
}

void NotificationStatDataStore::StartInitializeStageStat(const std::shared_ptr<MapWaypointData>& waypoint) {
    if (!waypoint || !waypoint->statSettings()) return;
    // One stage is loaded at a time. A request made while another is running is dropped, not
    // queued, so the caller has to ask again.
    if (_initializeStageStatRoutine.IsRunning()) return;
    // A stage already loaded is not fetched again, as that would replace its record and lose a
    // pending notification.
    if (_stageStatDataDict.contains(StageStatName(waypoint))) return;
    const engine::RoutineHandle started = StartRoutine(InitializeStageStat(waypoint));
    // A routine that ended while starting has already cleared the handle; keep it empty.
    _initializeStageStatRoutine = started.IsRunning() ? started : engine::RoutineHandle{};
}

void NotificationStatDataStore::StartInitializeStageStat() {
    if (_currentStageWaypoint) StartInitializeStageStat(_currentStageWaypoint);
}

engine::Routine NotificationStatDataStore::InitializeStageStat(
    const std::shared_ptr<MapWaypointData>& waypointIn) {
    // The parameter is a reference and the coroutine outlives the call that started it, so the
    // pointer is copied before the first wait to keep the waypoint alive.
    const std::shared_ptr<MapWaypointData> waypoint = waypointIn;
    MVPlayFabHelper* helper = Helper();
    if (helper && _canIfLogin) co_await WaitForRoutine(StartRoutine(helper->ProcessAccountConnection(false)));
    if (!helper || !MVPlayFabHelper::IsLoggedIn()) {
        _initializeStageStatRoutine = {};
        co_return;
    }
    const std::string name = StageStatName(waypoint);
    const MVPlayFabHelper::StageInfoCallback onInfo =
        [this, waypoint, name](bool ok, const MVPlayFabHelper::PlayerStatisticsInfo* info) {
            if (!ok || !info) {
                log.Error("{}: {}", name, kPositionFailed);
                return;
            }
            NotificationStatData record(waypoint, info->isEntry, info->iteration);
            if (info->isEntry) record.SetPosition(info->position);
            // Stored only on success, so after a failure the name is still absent and
            // StartInitializeStageStat can try again.
            _stageStatDataDict.insert_or_assign(name, record);
        };
    co_await WaitForRoutine(
        StartRoutine(helper->ProcessGetStagePlayerStatisticsInfo(waypoint->statSettings(), false, onInfo)));
    _initializeStageStatRoutine = {};
}

// Checks once per frame and returns at once when nothing is loading. It reports no result: the
// load may have failed, so look the record up afterwards.
engine::Routine NotificationStatDataStore::WaitInitializeStageStat() {
    while (_initializeStageStatRoutine.IsRunning()) co_await engine::NextFrame{};
}

// The returned function captures this store and must not outlive it; each call creates a new
// waiting routine.
std::function<engine::Routine()> NotificationStatDataStore::GetWaitInitializeStageStat() {
    return [this] { return WaitInitializeStageStat(); };
}

engine::Routine NotificationStatDataStore::UpdateStageStatPosition(
    const std::shared_ptr<MapWaypointData>& waypointIn) {
    MVPlayFabHelper* helper = Helper();
    if (!helper || !MVPlayFabHelper::IsLoggedIn()) co_return;
    // A null argument means the current stage. The choice is copied here, so a later change of
    // _currentStageWaypoint doesn't affect this request.
    const std::shared_ptr<MapWaypointData> waypoint = waypointIn ? waypointIn : _currentStageWaypoint;
    if (!waypoint) co_return;
    const std::string name = StageStatName(waypoint);
    // Only stages that InitializeStageStat has loaded are updated; there is no baseline to compare
    // with otherwise.
    if (!_stageStatDataDict.contains(name)) co_return;
    const MVPlayFabHelper::StageInfoCallback onInfo =
        [this, name](bool ok, const MVPlayFabHelper::PlayerStatisticsInfo* info) {
            if (!ok || !info) {
                log.Error("{}: {}", name, kPositionFailed);
                return;
            }
            if (!info->isEntry) return;
            // Looked up again by name because the dictionary may have been cleared while the
            // request was running; a record found earlier could be gone.
            auto found = _stageStatDataDict.find(name);
            if (found == _stageStatDataDict.end()) return;
            // As in UpdateStatData, the iteration goes first so that a reset restarts the
            // positions before they are compared.
            found->second.UpdateIteration(info->iteration, info->position);
            found->second.UpdateCurrentPosition(info->position);
        };
    co_await WaitForRoutine(
        StartRoutine(helper->ProcessGetStagePlayerStatisticsInfo(waypoint->statSettings(), true, onInfo)));
}

NotificationStatData* NotificationStatDataStore::GetStageStatData(
    const std::shared_ptr<MapWaypointData>& waypoint) {
    if (!waypoint) return nullptr;
    auto found = _stageStatDataDict.find(StageStatName(waypoint));
    return found == _stageStatDataDict.end() ? nullptr : &found->second;
}

// Null covers three cases alike: no waypoint, a stage not loaded, and a loaded stage with nothing
// to announce.
NotificationStatData* NotificationStatDataStore::GetNeedNotificationStageStatData(
    const std::shared_ptr<MapWaypointData>& waypoint) {
    NotificationStatData* record = GetStageStatData(waypoint);
    return record && record->notificationType != NotificationStatData::NotificationType::None ? record
                                                                                              : nullptr;
}

}  // namespace morvella
