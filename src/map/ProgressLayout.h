#pragma once
// Steps the directions share: checking a saved progress id against the route and placing the
// camera on a waypoint at once.

#include <memory>
#include <string_view>

namespace morvella {

class MapWaypointData;

namespace ProgressLayout {

/// The waypoint a saved progress id names; null, with one warning naming the id and `what`
/// it is, when the route has no such waypoint (an old or damaged save).
std::shared_ptr<MapWaypointData> FindSaved(std::string_view id, std::string_view what);
/// The camera at `id`'s place, zoom level 0 (closest), at once; nothing when it has no place.
void PlaceCameraAt(std::string_view id);
/// Pins up to `highest`, its badge, the travelled route to it and, after a stage, the next
/// checkpoint; then the pins follow the camera's zoom (the layout of a normal visit).
void LayOutToHighest(std::string_view highest);
/// Pins up to `highest`, the travelled route to it and the camera on `current` (the layout
/// of a finished route). Unknown ids are skipped with a warning each.
void LayOutFinishedRoute(std::string_view highest, std::string_view current);

}  // namespace ProgressLayout
}  // namespace morvella
