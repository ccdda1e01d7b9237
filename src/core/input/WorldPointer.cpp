/*
 * Reduces the three-dimensional points of camera and mouse to the x and y that gesture sources
 * work with.
 */
#include "core/input/WorldPointer.h"

#include "core/helpers/MVGlobalUtility.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"

namespace morvella {

engine::Vector2 WorldPointer::RayOrigin(const engine::Camera* camera, engine::Vector2 screen) {
    if (!camera) return {};
    // Takes the ray's origin as it is and ignores its direction, so no plane is intersected here,
    // unlike in Mouse.
    const engine::Vector3 origin = camera->ScreenPointToRay({screen.x, screen.y, 0}).origin;
    return {origin.x, origin.y};
}

engine::Vector2 WorldPointer::Mouse(const engine::Camera* camera) {
    const engine::Vector3 p = MVGlobalUtility::GetWorldMousePosition(camera);
    return {p.x, p.y};
}

engine::Vector2 WorldPointer::MouseScreen() {
    const engine::Vector3 p = engine::Input::mousePosition();
    return {p.x, p.y};
}

}  // namespace morvella
