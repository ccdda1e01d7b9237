/*
 * Answers questions about the route by scanning the list anew on each call. Two kinds of number
 * come out: raw indexes, which count every entry and may be passed to GetAt, and filtered
 * positions or stage counts, which may not. Filtered queries leave the test to
 * MapWaypointData::IsDesired, while GetNextCheckpointData and IsRouteFinished apply tests of their
 * own.
 */
#include "map/MapWaypointDataList.h"

#include "engine/scene/TypeRegistry.h"
#include "map/WaypointTypeHelper.h"

namespace morvella {

MV_REGISTER_ASSET(MapWaypointDataList);

std::shared_ptr<MapWaypointData> MapWaypointDataList::GetAt(int idx) const {
    // The lookups below pass on -1 for "not found" and rely on getting null back for it.
    return _list.GetAt<MapWaypointData>(idx);
}

std::shared_ptr<MapWaypointData> MapWaypointDataList::GetWaypointData(std::string_view id) const {
    return GetAt(GetWaypointIdx(id));
}

int MapWaypointDataList::GetWaypointIdx(std::string_view id) const {
    for (int i = 0; i < Count(); ++i) {
        auto w = GetAt(i);
        // Empty entries are stepped over but still counted, which keeps the result usable with
        // GetAt.
        if (w && w->id() == id) return i;
    }
    return -1;
}

int MapWaypointDataList::GetWaypointIdx(std::string_view id, bool onlyEnabled, bool ignoreClearedCP,
                                        std::uint32_t typeMask) const {
    const WaypointProgress* savedata = WaypointProgress::Current();
    int position = -1;
    for (int i = 0; i < Count(); ++i) {
        auto w = GetAt(i);
        if (!w || !w->IsDesired(onlyEnabled, savedata, ignoreClearedCP, typeMask)) continue;
        // Counted before the id is compared, so the first match has position 0. With S1, a
        // disabled S2 and S3, asking for S3 among enabled ones gives 1, though its raw index is 2.
        ++position;
        if (w->id() == id) return position;
    }
    return -1;
}

int MapWaypointDataList::GetWaypointIdxIgnoreCheckpoint(std::string_view id) const {
    int stages = 0;
    for (int i = 0; i < Count(); ++i) {
        auto w = GetAt(i);
        if (!w) continue;
        // Compared before counting, so a stage does not count itself. For S1, C1, S2, where C1 is
        // a checkpoint, the results are 0, 1 and 1: a checkpoint shares the number of the stage
        // after it.
        if (w->id() == id) return stages;
        if (w->waypointType() == WaypointType::Stage) ++stages;
    }
    return -1;
}

int MapWaypointDataList::GetNextWaypointIdx(std::string_view id, bool onlyEnabled, bool ignoreClearedCP,
                                            std::uint32_t typeMask) const {
    // The starting point is looked up without the filter, so a disabled or already passed waypoint
    // can still be the place to search from.
    const int from = GetWaypointIdx(id);
    if (from < 0) return -1;
    const WaypointProgress* savedata = WaypointProgress::Current();
    for (int i = from + 1; i < Count(); ++i) {
        auto w = GetAt(i);
        if (w && w->IsDesired(onlyEnabled, savedata, ignoreClearedCP, typeMask)) return i;
    }
    return -1;
}

std::shared_ptr<MapWaypointData> MapWaypointDataList::GetNextWaypointData(std::string_view id,
                                                                          bool onlyEnabled,
                                                                          bool ignoreClearedCP,
                                                                          std::uint32_t typeMask) const {
    return GetAt(GetNextWaypointIdx(id, onlyEnabled, ignoreClearedCP, typeMask));
}

int MapWaypointDataList::GetPrevWaypointIdx(std::string_view id, bool onlyEnabled, bool ignoreClearedCP,
                                            std::uint32_t typeMask) const {
    int from = -1;
    // Searched from the back, which matters only when an id occurs twice: in A, B, C, A the
    // waypoint before A is C, whereas the one after A is B.
    for (int i = Count() - 1; i >= 0; --i) {
        auto w = GetAt(i);
        if (w && w->id() == id) {
            from = i;
            break;
        }
    }
    if (from < 0) return -1;
    const WaypointProgress* savedata = WaypointProgress::Current();
    for (int i = from - 1; i >= 0; --i) {
        auto w = GetAt(i);
        if (w && w->IsDesired(onlyEnabled, savedata, ignoreClearedCP, typeMask)) return i;
    }
    return -1;
}

std::shared_ptr<MapWaypointData> MapWaypointDataList::GetPrevWaypointData(std::string_view id,
                                                                          bool onlyEnabled,
                                                                          bool ignoreClearedCP,
                                                                          std::uint32_t typeMask) const {
    return GetAt(GetPrevWaypointIdx(id, onlyEnabled, ignoreClearedCP, typeMask));
}

std::shared_ptr<MapWaypointData> MapWaypointDataList::GetNextCheckpointData(std::string_view id) const {
    const int from = GetWaypointIdx(id);
    if (from < 0) return nullptr;
    const WaypointProgress* savedata = WaypointProgress::Current();
    for (int i = from + 1; i < Count(); ++i) {
        auto w = GetAt(i);
        // Covers each kind the helper counts as a checkpoint, not just the value Checkpoint.
        // Without progress data none counts as passed.
        if (w && w->enabled() && WaypointTypeHelper::IsCheckpoint(w->waypointType()) &&
            !(savedata && savedata->IsCheckpointCleared(w->id())))
            return w;
    }
    return nullptr;
}

int MapWaypointDataList::GetFirstIdx(bool onlyEnabled, bool ignoreClearedCP, std::uint32_t typeMask) const {
    const WaypointProgress* savedata = WaypointProgress::Current();
    for (int i = 0; i < Count(); ++i) {
        auto w = GetAt(i);
        if (w && w->IsDesired(onlyEnabled, savedata, ignoreClearedCP, typeMask)) return i;
    }
    return -1;
}

std::shared_ptr<MapWaypointData> MapWaypointDataList::GetFirst(bool onlyEnabled, bool ignoreClearedCP,
                                                               std::uint32_t typeMask) const {
    return GetAt(GetFirstIdx(onlyEnabled, ignoreClearedCP, typeMask));
}

int MapWaypointDataList::GetLastIdx(bool onlyEnabled, bool ignoreClearedCP, std::uint32_t typeMask) const {
    const WaypointProgress* savedata = WaypointProgress::Current();
    // Runs from the end, so the first hit is the last match and its index is still a raw one.
    for (int i = Count() - 1; i >= 0; --i) {
        auto w = GetAt(i);
        if (w && w->IsDesired(onlyEnabled, savedata, ignoreClearedCP, typeMask)) return i;
    }
    return -1;
}

std::shared_ptr<MapWaypointData> MapWaypointDataList::GetLast(bool onlyEnabled, bool ignoreClearedCP,
                                                              std::uint32_t typeMask) const {
    return GetAt(GetLastIdx(onlyEnabled, ignoreClearedCP, typeMask));
}

bool MapWaypointDataList::IsFirst(std::string_view id, bool onlyEnabled, bool ignoreClearedCP,
                                  std::uint32_t typeMask) const {
    auto first = GetFirst(onlyEnabled, ignoreClearedCP, typeMask);
    // The comparison is by id, not by entry, and `id` itself is not checked against the filter.
    return first && first->id() == id;
}

void MapWaypointDataList::GetWaypointList(std::vector<std::shared_ptr<MapWaypointData>>& target,
                                          bool onlyEnabled, bool ignoreClearedCP,
                                          std::uint32_t typeMask) const {
    const WaypointProgress* savedata = WaypointProgress::Current();
    for (int i = 0; i < Count(); ++i) {
        auto w = GetAt(i);
        if (w && w->IsDesired(onlyEnabled, savedata, ignoreClearedCP, typeMask))
            target.push_back(std::move(w));
    }
}

std::vector<std::string> MapWaypointDataList::GetWaypointIdList() const {
    std::vector<std::string> ids;
    for (int i = 0; i < Count(); ++i) {
        auto w = GetAt(i);
        // An empty entry becomes an empty string instead of being dropped, so positions in the
        // result equal raw indexes.
        ids.push_back(w ? w->id() : std::string());
    }
    return ids;
}

bool MapWaypointDataList::IsRouteFinished(std::string_view id) const {
    const int at = GetWaypointIdx(id);
    // An id that is not on the route does not count as finished.
    if (at < 0) return false;
    for (int i = at + 1; i < Count(); ++i) {
        auto w = GetAt(i);
        // Progress is not consulted: an enabled checkpoint that was already passed still keeps the
        // route open, so the answer depends on the list alone.
        if (w && w->enabled()) return false;
    }
    return true;
}

}  // namespace morvella
