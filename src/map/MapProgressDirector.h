#pragma once
// The map's progression director: picks, from the save record, which of the five directions
// opens the map this visit (the first test that holds wins, nothing is changed), writes the
// save part of passing a checkpoint, and holds the unlock routines: after a star on the
// furthest stage, after passing a checkpoint, and the four cases the latter dispatches to.
// The routines' waits are in real time; indices are raw route indices, -1 for none.
//
//   {"type": "MapProgressDirector", "_startingUp": "Director", "_unlockedNext": "Director",
//    "_endedUp": "Director", "_normal": "Director", "_mapForFirstTime": "Director",
//    "_playOnAwake": false}

#include <memory>

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "map/BaseProgressDirection.h"

namespace morvella {

class MapWaypointData;

class MapProgressDirector : public Global::Singleton<MapProgressDirector> {
public:
    /// 1 StartingUp (no current progress), 2 EndedUp (the highest waypoint ends the route),
    /// 3 UnlockedNext (a run earned the furthest stage a star), 4 MapForFirstTime (first map
    /// visit of this run), 5 Normal. Reads the record and changes nothing.
    BaseProgressDirection* SelectDirectionByCurrentState();
    bool IsStartingUp() const;
    /// The highest waypoint is the last of the route, not counting disabled entries after it.
    bool IsEndedUp() const;
    bool IsUnlockedNext() const;
    bool IsReachedMapForFirstTime() const;

    /// The selected direction's layout; nothing calls it.
    void PreSetup();
    /// Routine: selects a direction and plays it (without its layout).
    engine::Routine Play();

    /// The save part of passing the checkpoint at `currentIdx`: its own flags, the new furthest
    /// waypoint (the next stage unless a next checkpoint comes before it) as highest and
    /// current, a stage record for a stage, "Checkpoint Reached" for a checkpoint; written.
    static void UpdateSaveDataWithUnlockProcessForCheckpoint(int currentIdx, int nextStageIdx,
                                                             int nextCheckpointIdx);
    /// A checkpoint's own flags (passed, chapter), written; nothing for null or a stage.
    static void UpdateSaveDataOnlyCheckpointRelated(const std::shared_ptr<MapWaypointData>& waypointData);
    /// A stage record for the route's first waypoint, written.
    static void AddFirstStageSaveData();
    /// A stage record for the next enabled stage after the highest waypoint, written.
    static void AddNextStageSaveData();

    /// After a star on the furthest stage: the route grows to the nearer of the next stage and
    /// checkpoint, a stage's pins pop in with their badge, and the camera closes in on it.
    /// The camera's control is left as it is.
    engine::Routine UnlockWaypointForStageWaypoint(int currentIdx, int nextStageIdx, int nextCheckpointIdx,
                                                   float timeToLayPath);
    /// After passing a checkpoint: control off, the reveal of what follows, the chapter title
    /// (`chapterIdx` -1 for none) until it has hidden, control on.
    engine::Routine UnlockWaypointForCheckpoint(int currentIdx, int nextStageIdx, int nextCheckpointIdx,
                                                int chapterIdx, float timeToLayBackPath,
                                                float timeToLayFrontPath, bool enableFrontPath = true);
    /// A next stage comes before the next checkpoint: both are revealed, the checkpoint first;
    /// the camera ends on the smaller `orderInDirectionCameraFocus` (the stage on a tie).
    engine::Routine UnlockNextWaypointForCheckpoint(int currentIdx, int nextStageIdx, int nextCheckpointIdx,
                                                    float timeToLayBackPath, float timeToLayFrontPath);
    engine::Routine UnlockNextStageForCheckpoint(int currentIdx, int nextStageIdx, float timeToLayFrontPath);
    engine::Routine UnlockNextCheckpointForCheckpoint(int currentIdx, int nextCheckpointIdx,
                                                      float timeToLayBackPath, float timeToLayFronPath,
                                                      bool enableFrontPath = true);
    /// A checkpoint with nothing after it: the chapter title, then both routes ease back to
    /// the stage before it.
    engine::Routine UnlockLastCheckpointProcess(int waypointIdx, float timeToLayPath = 1);

    BaseProgressDirection* startingUp() const { return _startingUp.get(); }
    BaseProgressDirection* unlockedNext() const { return _unlockedNext.get(); }
    BaseProgressDirection* endedUp() const { return _endedUp.get(); }
    BaseProgressDirection* normal() const { return _normal.get(); }
    BaseProgressDirection* mapForFirstTime() const { return _mapForFirstTime.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    /// Routine: the chapter title `chapterIdx`, shown until it has hidden.
    engine::Routine ShowChapter(int chapterIdx);

    engine::Ref<BaseProgressDirection> _startingUp;
    engine::Ref<BaseProgressDirection> _unlockedNext;
    engine::Ref<BaseProgressDirection> _endedUp;
    engine::Ref<BaseProgressDirection> _normal;
    engine::Ref<BaseProgressDirection> _mapForFirstTime;
    bool _playOnAwake = false;
};

}  // namespace morvella
