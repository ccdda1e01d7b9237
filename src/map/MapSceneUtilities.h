#pragma once
// The map's static helpers: pins up to a waypoint, the drawn route, a waypoint's place on the
// map, framing two waypoints with the camera, the menus, the pins' input and the form mode.
// They reach the map through its single instances (route, pins, railers, camera, screen) and
// skip whatever is missing. A waypoint's place is known before its pin exists: its main pin
// template's root position carried through `rootWaypoints`' local-to-world transform.
// Waits are in real time; the eased moves they start run on game time.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace engine {
class Camera;
}

namespace morvella {

class MapWaypointData;
class MapWaypointDataList;

class MapSceneUtilities {
public:
    /// The game settings' route, or null.
    static MapWaypointDataList* Route();

    /// The camera's zoom level (0 closest, 1 farthest); 0 without a controller.
    static float GetZoomLevel();
    /// Every pin takes the camera's zoom level.
    static void SetWaypointsZoomLevel();
    /// The camera takes `zoomLevel` at once, and every pin with it.
    static void SetZoomLevelToCamera(float zoomLevel);
    /// The pins of every enabled waypoint from the first to `id` (raw order), at once at zoom
    /// level 1; passed checkpoints are skipped with `ignoreClearedCheckpoint`. Nothing for an
    /// unknown id; pins already made are kept.
    static void InstantiateWaypointsWithIgnoreUnlockedCheckpoints(std::string_view id,
                                                                  bool ignoreClearedCheckpoint = true);
    /// The travelled route jumps to `id`'s threshold.
    static void RailFrontPathForId(std::string_view id);
    /// The pins of the next checkpoint not yet passed after `id`, at once, and the route ahead
    /// jumps to it; false (nothing done) when there is none.
    static bool ShowNextCheckpointWithId(std::string_view id);
    /// Where `id` stands on the map; none for an unknown id or a waypoint without a readable
    /// pin template.
    static std::optional<engine::Vector3> GetWaypointPosition(std::string_view id);
    /// False takes the badge off `id`'s pins; true puts it on only when `id` has a stage
    /// record with no star presented yet.
    static void TrySetNewWaypointMode(std::string_view id, bool isNewWaypoint);

    /// The two-pin framing of `a` and `b`, at once.
    static void AdjustCameraToSeeWaypointsImmediately(const MapWaypointData& a, const MapWaypointData& b,
                                                      float margin);
    /// Routine: the two-pin framing, eased over `seconds`, then a wait as long.
    static engine::Routine AdjustCameraToSeeWaypoints(const std::shared_ptr<MapWaypointData>& a,
                                                      const std::shared_ptr<MapWaypointData>& b,
                                                      float seconds, float margin);
    /// Routine: the camera eases to `a` (keeping its z) and to `zoomLevel`'s size over
    /// `seconds`, then waits as long.
    static engine::Routine AdjustCameraToSeeWaypoint(const std::shared_ptr<MapWaypointData>& a,
                                                     float zoomLevel, float seconds);
    /// Routine: the two-pin framing of two places, eased over `seconds`, then a wait as long.
    static engine::Routine AdjustCameraToSeePositions(engine::Vector3 a, engine::Vector3 b, float seconds,
                                                      float margin);
    /// The two-pin framing of `a` and `b` at once, `padding` around them.
    static void AdjustCameraPositionAndSizeWithTwoWaypointsImmediately(const MapWaypointData& a,
                                                                       const MapWaypointData& b,
                                                                       float padding = 1);
    /// The framing: the mid-point of `a` and `b`, and the size at which a portrait view is
    /// `margin` wider than their x distance on each side (a landscape view: taller than their
    /// y distance). Without a camera: (0, 0) and 0.
    static void CalcCameraParametersToSeePositions(const engine::Camera* camera, engine::Vector3 a,
                                                   engine::Vector3 b, float margin, engine::Vector3& position,
                                                   float& camSize);

    /// The top and bottom menus shown (true) or hidden, with their animation.
    static void ControlMenu(bool top, bool bottom);
    static void ControlMenuImmediately(bool top, bool bottom);
    static void SetWaypointInteractable(bool flag);
    /// While a map form is open: the camera held, the top menu shown, the bottom one hidden and
    /// the pins held; off gives all of them back.
    static void SetShowingFormMode(bool enable);
};

}  // namespace morvella
