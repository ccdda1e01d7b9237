#pragma once
// The stage's video break: once a run, when the break is due (its stage count has run out, or
// the level asks for one in a stage's first play) and the save record enables breaks, it
// starts as the chain's head passes the settings' band of the fall, from 0 at the start to 1
// at the bottom. Starting draws the next count and saves it before anything shows.
//
//   {"type": "StageAdsManager"}   (on an object of its own: without settings it removes it)

#include <memory>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "ui/StageAdsSettings.h"
#include "ui/VideoBreak.h"

namespace morvella {

class LevelSettings;

class StageAdsManager : public engine::Component {
public:
    const std::shared_ptr<StageAdsSettings>& adsSettings() const { return _adsSettings; }
    bool hasPlayed() const { return _hasPlayed; }
    bool isRunning() const { return _running.IsRunning(); }

    /// The fall's progress of a head at `headY`: 1 - (head - bottom) / (start - bottom).
    static float Progress(float headY, float startY, float bottomY);

protected:
    void Start() override;
    void Update() override;

private:
    bool IsDue(const StageAdsSettings& settings) const;
    bool TryGetProgress(float& progress);

    std::shared_ptr<StageAdsSettings> _adsSettings;
    std::shared_ptr<LevelSettings> _levelSettings;
    bool _hasPlayed = false;
    VideoBreak::Saved _saved;
    engine::RoutineHandle _running;
    bool _warnedBadLevel = false;
};

}  // namespace morvella
