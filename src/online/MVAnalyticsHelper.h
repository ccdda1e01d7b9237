#pragma once
// The game's analytics events, built from the save record and the route and sent through the
// scene's analytics sender (`BaseAnalyticsHelper`), only while the player's saved switches
// allow it. One shared parameter object is emptied and filled for each event.

#include <nlohmann/json.hpp>
#include <string>

namespace morvella {

class MVAnalyticsHelper {
public:
    static constexpr const char* EVENT_LEVEL_START = "Level Start";
    static constexpr const char* EVENT_LEVEL_END = "Level End";
    static constexpr const char* EVENT_APP_START = "App Start";
    static constexpr const char* EVENT_STAGE_CLEAR = "Stage Clear";
    static constexpr const char* EVENT_CP_REACHED = "Checkpoint Reached";
    static constexpr const char* PARAM_PLATFORM = "Platform";
    static constexpr const char* PARAM_VERSION = "Version";
    static constexpr const char* PARAM_STAGE_ID = "Stage ID";
    static constexpr const char* PARAM_STAGE_INDEX = "Stage Index";
    static constexpr const char* PARAM_STAGE_SCORE = "Stage Score";
    static constexpr const char* PARAM_STAGE_SCORE_ACHIEVEMENT = "Stage Score Achievement";
    static constexpr const char* PARAM_STAGE_COIN = "Total Coin (per Stage)";
    static constexpr const char* PARAM_TOTAL_PLAY_COUNT = "Total Play Count";
    static constexpr const char* PARAM_STAGE_PLAY_COUNT = "Stage Play Count";
    static constexpr const char* PARAM_CP_ID = "Checkpoint ID";
    static constexpr const char* PARAM_CP_INDEX = "Checkpoint Index";
    static constexpr const char* PARAM_CP_COIN = "Total Coin (Checkpoint)";
    static constexpr const char* PARAM_CP_COIN_PROGRESS = "Coin Progress";

    /// The saved `enableAnalytics` and `enableOnlineServices` are both on.
    static bool IsAnalyticsAllowed();
    /// "Stage Clear" for the selected waypoint with this run's score, when allowed and the
    /// waypoint is a stage; the stage's record is read as it stands (this run included).
    static void SendStageClearEvent(int score);
    static void SendStageClearEvent(const std::string& stageId, int stageIdx, int score, int scoreAchivement,
                                    int coinCount, int totalPlayCount, int playCountPerStage);
    /// "App Start" with the application's version and the running platform's name.
    static void SendAppStartEvent();
    static void SendAppStartEvent(const std::string& version, const std::string& platform);
    /// "Checkpoint Reached" for a known checkpoint waypoint of any kind; its index counts every
    /// enabled checkpoint, cleared or not, and its progress is the coins over all stages
    /// against the ones it requires (1 when it requires none).
    static void SendCheckpointReachedEvent(const std::string& checkpointId);
    static void SendCheckpointReachedEvent(const std::string& checkpointId, int checkpointIdx, int coinCount,
                                           float coinProgress);
    /// Built for completeness; the game sends neither.
    static void SendLevelStartEvent(const std::string& id);
    static void SendLevelEndEvent(const std::string& id);

private:
    /// `_staticDict`, emptied before each event is built.
    static nlohmann::ordered_json& StaticDict();
    static void Send(const char* name);
};

}  // namespace morvella
