#pragma once
// World points of the pointer as the gesture sources take them from their camera.

#include "engine/core/Math.h"
#include "engine/render/Render.h"

namespace morvella {

class WorldPointer {
public:
    /// x and y of the origin of the ray the camera casts through a screen point; zero
    /// without a camera.
    static engine::Vector2 RayOrigin(const engine::Camera* camera, engine::Vector2 screen);
    /// x and y of the world point under the mouse on the plane z = 0; zero without a camera.
    static engine::Vector2 Mouse(const engine::Camera* camera);
    /// The mouse's screen point.
    static engine::Vector2 MouseScreen();
};

}  // namespace morvella
