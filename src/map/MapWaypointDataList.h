#pragma once
// The route: every stage and checkpoint in the order the player meets them, with the one
// piece of run-time state, the selected waypoint (the one whose card opened last), which is
// null whenever the asset loads. Filtered queries take (onlyEnabled, ignoreClearedCP, typeMask)
// and read the passed checkpoints from the player's progress once per query; scans go in
// list order and stop at the first hit. An unknown id gives null or -1.
//
//   {"type": "MapWaypointDataList", "list": {"items": [{"value": "settings/map/waypoints/S01"}, ...]}}

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/ReorderableObjectList.h"
#include "core/settings/MVSettingsAsset.h"
#include "map/MapWaypointData.h"

namespace morvella {

class MapWaypointDataList : public MVSettingsAsset {
public:
    static constexpr std::uint32_t MASK = 0xFFFFFFFFu;

    const ReorderableObjectList& list() const { return _list; }
    ReorderableObjectList& list() { return _list; }
    int Count() const { return _list.Count(); }

    const std::shared_ptr<MapWaypointData>& selected() const { return _selected; }
    void set_selected(std::shared_ptr<MapWaypointData> waypoint) { _selected = std::move(waypoint); }
    /// The selected waypoint's level settings; null when nothing is selected.
    template <class T = LevelSettings>
    std::shared_ptr<T> selectedLevel() const {
        return _selected ? _selected->template levelSettings<T>() : nullptr;
    }

    /// The waypoint at raw index `idx` (counting every entry), or null outside the list.
    std::shared_ptr<MapWaypointData> GetAt(int idx) const;
    std::shared_ptr<MapWaypointData> GetWaypointData(std::string_view id) const;
    /// Raw index of the first waypoint with `id`, or -1.
    int GetWaypointIdx(std::string_view id) const;
    /// `id`'s position among the matching waypoints, or -1 when it is not one of them.
    int GetWaypointIdx(std::string_view id, bool onlyEnabled, bool ignoreClearedCP = true,
                       std::uint32_t typeMask = MASK) const;
    /// The number of Stage waypoints (enabled or not) before `id`'s: the stage number minus one.
    int GetWaypointIdxIgnoreCheckpoint(std::string_view id) const;
    /// Raw index of the first matching waypoint after the first one with `id`, or -1.
    int GetNextWaypointIdx(std::string_view id, bool onlyEnabled = true, bool ignoreClearedCP = true,
                           std::uint32_t typeMask = MASK) const;
    std::shared_ptr<MapWaypointData> GetNextWaypointData(std::string_view id, bool onlyEnabled = true,
                                                         bool ignoreClearedCP = true,
                                                         std::uint32_t typeMask = MASK) const;
    /// Scanning backwards: raw index of the first matching waypoint before the last one with `id`, or -1.
    int GetPrevWaypointIdx(std::string_view id, bool onlyEnabled = true, bool ignoreClearedCP = true,
                           std::uint32_t typeMask = MASK) const;
    std::shared_ptr<MapWaypointData> GetPrevWaypointData(std::string_view id, bool onlyEnabled = true,
                                                         bool ignoreClearedCP = true,
                                                         std::uint32_t typeMask = MASK) const;
    /// The first enabled, not yet passed checkpoint of any kind after `id`, or null.
    std::shared_ptr<MapWaypointData> GetNextCheckpointData(std::string_view id) const;
    int GetFirstIdx(bool onlyEnabled = true, bool ignoreClearedCP = true,
                    std::uint32_t typeMask = MASK) const;
    std::shared_ptr<MapWaypointData> GetFirst(bool onlyEnabled = true, bool ignoreClearedCP = true,
                                              std::uint32_t typeMask = MASK) const;
    int GetLastIdx(bool onlyEnabled = true, bool ignoreClearedCP = true, std::uint32_t typeMask = MASK) const;
    std::shared_ptr<MapWaypointData> GetLast(bool onlyEnabled = true, bool ignoreClearedCP = true,
                                             std::uint32_t typeMask = MASK) const;
    /// False when nothing matches.
    bool IsFirst(std::string_view id, bool onlyEnabled = true, bool ignoreClearedCP = true,
                 std::uint32_t typeMask = MASK) const;
    /// Appends every matching waypoint to `target`, in order (nothing is cleared first).
    void GetWaypointList(std::vector<std::shared_ptr<MapWaypointData>>& target, bool onlyEnabled = true,
                         bool ignoreClearedCP = true, std::uint32_t typeMask = MASK) const;
    std::vector<std::string> GetWaypointIdList() const;
    /// Whether the route ends at `id`: it is in the list and no enabled waypoint follows it
    /// (disabled entries at the end do not count), so nothing is left to unlock after it.
    bool IsRouteFinished(std::string_view id) const;

    void Reflect(engine::Reflector& r) override { r("list", _list); }
    void OnLoaded() override { _selected.reset(); }

private:
    ReorderableObjectList _list;
    std::shared_ptr<MapWaypointData> _selected;
};

}  // namespace morvella
