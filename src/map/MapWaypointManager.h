#pragma once
// The map's pins by waypoint id: makes a waypoint's main pin and decorations from its
// templates under `rootWaypoints` (at once or with their show animations), applies the saved
// stars and coin mark, hides them, passes zoom levels and badges on, and republishes taps.
// An id is registered only when all its pins have been made, and then never made again
// while the scene lives.
//
//   {"type": "MapWaypointManager", "rootWaypoints": "Pins", "waypointsGroup": "Pins"}

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "engine/streams/Subject.h"
#include "map/MapWaypoint.h"

namespace engine {
class CanvasGroup;
class Template;
class Transform;
}  // namespace engine

namespace morvella {

class MapWaypointData;

class MapWaypointManager : public Global::Singleton<MapWaypointManager> {
public:
    using Pins = std::vector<engine::Ref<MapWaypoint>>;

    /// Where pins are made; its local-to-world transform also places a template's position.
    engine::Transform* rootWaypoints() const { return _rootWaypoints.get(); }
    /// Its interactable flag gates every pin's button.
    engine::CanvasGroup* waypointsGroup() const { return _waypointsGroup.get(); }

    /// Routine: the pins of `data`, each waiting for its show animation. Nothing for an id
    /// already registered.
    engine::Routine InstantiateAndShowWaypoints(const std::shared_ptr<MapWaypointData>& data,
                                                float zoomLevel);
    /// The same at once, without animation.
    void InstantiateAndShowImmediateWaypints(const std::shared_ptr<MapWaypointData>& data, float zoomLevel);
    /// Routine: the hide animation of each pin of `id`, one after the other; they stay registered.
    engine::Routine HideWaypoints(const std::string& id);
    /// The pins of `id`, or null.
    const Pins* GetWaypoints(std::string_view id) const;
    void SetZoomLevel(float level);
    void SetNewWaypointMode(std::string_view id, bool isNewWaypoint);
    /// The tapped pins' waypoints.
    engine::Observable<std::shared_ptr<MapWaypointData>> GetClickObservable() const {
        return _clickObservable.AsObservable();
    }
    /// The saved stars already presented, and the coin mark from 10 collected coins on.
    void ApplySaveDataStateToWaypoint(std::string_view id, MapWaypoint& waypoint);

    void Reflect(engine::Reflector& r) override;

private:
    /// The copy's pin, or null when the template is missing or carries no MapWaypoint.
    MapWaypoint* InstantiateWaypoint(const std::shared_ptr<engine::Template>& source,
                                     const std::shared_ptr<MapWaypointData>& data, Pins& pins);

    engine::Ref<engine::Transform> _rootWaypoints;
    engine::Ref<engine::CanvasGroup> _waypointsGroup;
    engine::Subject<std::shared_ptr<MapWaypointData>> _clickObservable;
    std::map<std::string, Pins, std::less<>> _waypointsDictionary;
};

}  // namespace morvella
