#pragma once
// The score-driven video break: counts the scores of each kind earned in a run and, while the
// save record enables breaks and none has started in the run, asks its trigger settings at
// each score whether a break starts. Starting clears the plays since the last such break.
//
//   {"type": "VideoTimelineTrigger", "_localTriggerSettings": "settings/ads/VideoTriggerSettings"}

#include <map>
#include <memory>

#include "core/stats/StatType.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "ui/VideoBreak.h"
#include "ui/VideoTriggerSettings.h"

namespace morvella {

class ScoreData;

class VideoTimelineTrigger : public engine::Component {
public:
    const std::shared_ptr<VideoTriggerSettings>& localTriggerSettings() const {
        return _localTriggerSettings;
    }
    /// Scores of `type` counted in this run.
    int Count(StatType type) const;
    bool isPlayed() const { return _isPlayed; }
    bool isRunning() const { return _running.IsRunning(); }

    /// What the score store's add stream calls.
    void OnAddScore(const std::shared_ptr<const ScoreData>& score);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    std::shared_ptr<VideoTriggerSettings> _localTriggerSettings;
    std::map<StatType, int> _counter;
    engine::RoutineHandle _running;
    bool _isPlayed = false;
    VideoBreak::Saved _saved;
};

}  // namespace morvella
