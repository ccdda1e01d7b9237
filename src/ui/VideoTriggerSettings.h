#pragma once
// When scores may call a video break: each trigger names a kind of score and the counts at
// which it applies, with a chance over that range; the chance is added to (or multiplied by)
// a factor of the plays since the last score-driven break.
//
//   {"type": "VideoTriggerSettings", "_playTimeFrequency": 5, "_calcMode": 0,
//    "_statTypeEventTriggers": [{"enable": true, "statType": 0, "range": {"min": 5, "max": 10}}]}

#include <vector>

#include "core/helpers/MinMax.h"
#include "core/settings/MVSettingsAsset.h"
#include "core/stats/StatType.h"
#include "engine/animation/AnimationCurve.h"

namespace morvella {

enum class CalcMode : int { Add = 0, Multiply = 1 };

struct StatTypeEventTrigger {
    bool enable = true;
    StatType statType = StatType::PeopleConnected;
    /// The counts at which it applies, both ends included.
    MinMax range{5, 10};
    /// From the range's minimum (0) to its maximum (1), to the chance.
    engine::AnimationCurve probabilityCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    /// 0 outside the range, else the curve at the count's place in it.
    float CalcProbabilityValue(float num) const;

    void Reflect(engine::Reflector& r) {
        r("enable", enable)("statType", statType)("range", range)("probabilityCurve", probabilityCurve);
    }
};

class VideoTriggerSettings : public MVSettingsAsset {
public:
    int playTimeFrequency() const { return _playTimeFrequency; }
    const engine::AnimationCurve& probabilityCurveByPlayTime() const { return _probabilityCurveByPlayTime; }
    const std::vector<StatTypeEventTrigger>& statTypeEventTriggers() const { return _statTypeEventTriggers; }
    CalcMode calcMode() const { return _calcMode; }

    /// Whether the `num`th score of `type` calls a break, `playCount` plays after the last
    /// score-driven one. Only the first matching trigger counts; without one nothing is drawn.
    bool CheckStatTypeTrigger(int playCount, StatType type, int num) const;
    /// a * b when multiplying, else a + b.
    float CalcPValue(float a, float b) const { return _calcMode == CalcMode::Multiply ? a * b : a + b; }

    void Reflect(engine::Reflector& r) override;

private:
    int _playTimeFrequency = 5;
    engine::AnimationCurve _probabilityCurveByPlayTime = engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<StatTypeEventTrigger> _statTypeEventTriggers;
    CalcMode _calcMode = CalcMode::Add;
};

}  // namespace morvella
