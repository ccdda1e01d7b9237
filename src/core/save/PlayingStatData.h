/*
 * Pairs a play count with a list of counters that is handed out by reference, so callers change
 * the saved statistics in place.
 */
#pragma once
// Local play statistics: stages finished and the per-statistic counters.

#include <cstdint>

#include "core/stats/LocalStatDataList.h"

namespace morvella {

class PlayingStatData {
public:
    std::int32_t playCount() const { return _playCount; }
    void set_playCount(std::int32_t count) { _playCount = count; }
    LocalStatDataList& statDataList() { return _statDataList; }
    const LocalStatDataList& statDataList() const { return _statDataList; }

    // The keys of the object nested under "_playingStat" in the player's record.
    void Reflect(engine::Reflector& r) { r("_playCount", _playCount)("_statDataList", _statDataList); }

private:
    std::int32_t _playCount = 0;
    LocalStatDataList _statDataList;
};

}  // namespace morvella
