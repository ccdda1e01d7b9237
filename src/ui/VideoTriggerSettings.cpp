/*
 * Decides by chance whether a score starts a video break. The first enabled trigger that fits the
 * score's type and count gives one chance, the plays since the last break give another, and
 * `CalcPValue` joins the two into the threshold that a random draw must stay below.
 */
#include "ui/VideoTriggerSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"ui"};

}  // namespace

MV_REGISTER_ASSET(VideoTriggerSettings);

void VideoTriggerSettings::Reflect(engine::Reflector& r) {
    r("_playTimeFrequency", _playTimeFrequency)("_probabilityCurveByPlayTime", _probabilityCurveByPlayTime)(
        "_statTypeEventTriggers", _statTypeEventTriggers)("_calcMode", _calcMode);
}

float StatTypeEventTrigger::CalcProbabilityValue(float num) const {
    if (!range.Contains(num)) return 0;
    return probabilityCurve.Evaluate(range.InverseLerp(num));
}

bool VideoTriggerSettings::CheckStatTypeTrigger(int playCount, StatType type, int num) const {
    const StatTypeEventTrigger* match = nullptr;
    for (const StatTypeEventTrigger& trigger : _statTypeEventTriggers)
        if (trigger.enable && trigger.statType == type && trigger.range.Contains(static_cast<float>(num))) {
            match = &trigger;
            break;
        }
    if (!match) return false;

    // 1 stands when the frequency is unusable or enough plays have passed: multiplying then leaves
    // the trigger's chance unchanged.
    float p = 1;
    if (_playTimeFrequency <= 0) {
        log.Warning("Video trigger settings '{}': play-time frequency {} is not above 0; plays do not count",
                    name(), _playTimeFrequency);
    } else if (playCount < _playTimeFrequency) {
        // The remainder keeps the sign of a negative count.
        p = _probabilityCurveByPlayTime.Evaluate(static_cast<float>(playCount % _playTimeFrequency) /
                                                 static_cast<float>(_playTimeFrequency));
    }
    const float r = engine::Random::value();
    // With linear curves, 2 plays of 5 give 0.4 and count 7 in 5..10 gives 0.4: adding makes 0.8,
    // multiplying 0.16. The sum is not clamped.
    p = CalcPValue(p, match->CalcProbabilityValue(static_cast<float>(num)));
    log.Info("{} < {}", r, p);
    return r < p;
}

}  // namespace morvella
