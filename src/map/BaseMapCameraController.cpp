/*
 * Registers the component and defines its single coroutine method.
 */
#include "map/BaseMapCameraController.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMapCameraController);

engine::Routine BaseMapCameraController::SetCameraZoomLevel(float /*zoomLevel*/, engine::Vector3 /*anchor*/,
                                                            float /*time*/) {
    // The co_await makes this a coroutine, which ends after one frame without zooming.
    co_await engine::NextFrame{};
}

}  // namespace morvella
