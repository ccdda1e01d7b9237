#pragma once
// The online rank records: one per statistic setting (enabled or not), built at wake in list
// order, and one per stage leaderboard played in this process, keyed by its backend name.
// The interlude sends their amounts and refreshes their positions; the map's entry flow
// reads the rises waiting to be told.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/BaseNotificationStatDataStore.h"

namespace morvella {

class NotificationStatDataStore : public BaseNotificationStatDataStore {
public:
    /// Empties `list` and appends a fresh record per statistic setting of the game's list, in
    /// order (only enabled ones when `onlyEnabled`); nothing for null.
    static void InitializeNotificationStatData(std::vector<NotificationStatData>* list, bool onlyEnabled);
    /// One warning (run at wake) when an enabled stage's board name is not the name its best
    /// goes up under.
    static void WarnOfStageNameMismatch();

    /// Fills the per-statistic records once per process, when logged in.
    engine::Routine InitializeStats() override;
    engine::RoutineHandle runningSelfInitializationCoroutine() const override {
        return _runningSelfInitialization;
    }
    /// Sends every non-zero amount in one request (also an empty one); a failed request puts
    /// the amounts back.
    engine::Routine UploadStatsValue();
    /// Refreshes the per-statistic positions, announcing rises.
    engine::Routine UpdateStatsPosition();
    void UpdateStatData(StatType statType, std::int32_t iteration, std::int32_t position);

    NotificationStatData* GetStatData(StatType statType) override;
    bool IsAnyStatsNeedConfirm() const override;
    bool CheckIfNotificationIs() const;
    /// The current stage's pending record first, then the per-statistic ones in list order.
    std::vector<NotificationStatData*> GetDataToNeedNotification();
    /// Clears the pending types; `needConfirm` stays.
    void TurnNotificationTypeToNone();

    void SetCurrentStageStat(std::shared_ptr<MapWaypointData> waypoint) override {
        _currentStageWaypoint = std::move(waypoint);
    }
    void ClearCurrentStageStat() { _currentStageWaypoint.reset(); }
    const std::shared_ptr<MapWaypointData>& currentStageWaypoint() const { return _currentStageWaypoint; }

    /// Starts the stage record's initialisation unless one runs or the record exists.
    void StartInitializeStageStat(const std::shared_ptr<MapWaypointData>& waypoint) override;
    /// The same for the current stage; nothing without one.
    void StartInitializeStageStat();
    /// Waits while a stage initialisation runs; ends at once when none does.
    engine::Routine WaitInitializeStageStat();
    /// A factory of WaitInitializeStageStat, for a scene change's mid-step.
    std::function<engine::Routine()> GetWaitInitializeStageStat() override;
    /// Refreshes a known stage record's position; null means the current stage.
    engine::Routine UpdateStageStatPosition(const std::shared_ptr<MapWaypointData>& waypoint);
    NotificationStatData* GetStageStatData(const std::shared_ptr<MapWaypointData>& waypoint) override;
    NotificationStatData* GetNeedNotificationStageStatData(const std::shared_ptr<MapWaypointData>& waypoint);

    bool isInitialized() const override { return _isInitialized; }
    bool initializingStageStat() const { return _initializeStageStatRoutine.IsRunning(); }
    bool canIfLogin() const { return _canIfLogin; }
    void set_canIfLogin(bool value) { _canIfLogin = value; }
    const std::vector<NotificationStatData>& localStatDatas() const { return _localStatDatas; }
    std::vector<NotificationStatData>& localStatDatas() { return _localStatDatas; }

    /// Back to the state at wake, for a new account: not initialised, nothing pending, no
    /// stage records, its own requests stopped.
    void ResetToWake();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    engine::Routine InitializeStageStat(const std::shared_ptr<MapWaypointData>& waypoint);

    bool _canIfLogin = false;
    bool _isInitialized = false;
    std::vector<NotificationStatData> _localStatDatas;
    std::map<std::string, NotificationStatData> _stageStatDataDict;
    std::shared_ptr<MapWaypointData> _currentStageWaypoint;
    engine::RoutineHandle _runningSelfInitialization;
    engine::RoutineHandle _initializeStageStatRoutine;
};

}  // namespace morvella
