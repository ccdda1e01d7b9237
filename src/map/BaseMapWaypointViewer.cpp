/*
 * Registers the base viewer and defines its two placeholder routines.
 */
#include "map/BaseMapWaypointViewer.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMapWaypointViewer);

engine::Routine BaseMapWaypointViewer::Show() {
    // This wait makes the function a coroutine; without it the body would have to return a
    // Routine.
    co_await engine::NextFrame{};
}

engine::Routine BaseMapWaypointViewer::Hide() {
    co_await engine::NextFrame{};
}

}  // namespace morvella
