/*
 * Holds six independent counters that start at zero and passes them by name to a reflector. The
 * setters replace the value without checking it, so counting one more means reading, adding and
 * setting: 4 is read and 5 is set. Nothing here ties the counters together, such as keeping ended
 * videos at or below begun ones.
 */
#pragma once
// Counters of the video breaks, added to by the video timeline.

#include <cstdint>

#include "engine/scene/ReflectIO.h"

namespace morvella {

class AdsStatData {
public:
    std::int32_t beganVideosCount() const { return _beganVideosCount; }
    void set_beganVideosCount(std::int32_t value) { _beganVideosCount = value; }
    std::int32_t endedVideosCount() const { return _endedVideosCount; }
    void set_endedVideosCount(std::int32_t value) { _endedVideosCount = value; }
    std::int32_t showedAdsCount() const { return _showedAdsCount; }
    void set_showedAdsCount(std::int32_t value) { _showedAdsCount = value; }
    std::int32_t skippedAdsCount() const { return _skippedAdsCount; }
    void set_skippedAdsCount(std::int32_t value) { _skippedAdsCount = value; }
    std::int32_t failedAdsCount() const { return _failedAdsCount; }
    void set_failedAdsCount(std::int32_t value) { _failedAdsCount = value; }
    std::int32_t finishedAdsCount() const { return _finishedAdsCount; }
    void set_finishedAdsCount(std::int32_t value) { _finishedAdsCount = value; }

    // Each name is a string separate from its member, so renaming the member alone leaves the
    // reflected name as it was. A new counter must be added here too, or the reflector will not
    // see it.
    void Reflect(engine::Reflector& r) {
        r("_beganVideosCount", _beganVideosCount)("_endedVideosCount", _endedVideosCount)(
            "_showedAdsCount", _showedAdsCount)("_skippedAdsCount", _skippedAdsCount)(
            "_failedAdsCount", _failedAdsCount)("_finishedAdsCount", _finishedAdsCount);
    }

private:
    std::int32_t _beganVideosCount = 0;
    std::int32_t _endedVideosCount = 0;
    std::int32_t _showedAdsCount = 0;
    std::int32_t _skippedAdsCount = 0;
    std::int32_t _failedAdsCount = 0;
    std::int32_t _finishedAdsCount = 0;
};

}  // namespace morvella
