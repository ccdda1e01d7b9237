/*
 * Divides a pixel position by the current screen size and compares the result with a rectangle in
 * fractions, so x 960 on a screen 1920 wide tests as 0.5.
 */
#include "core/input/BaseSwipeObserver.h"

#include "engine/render/Render.h"

namespace morvella::Common::Inputs::Bases {

bool BaseSwipeObserver::InViewport(const engine::Rect& viewportRect, engine::Vector2 screen) {
    const float x = screen.x / static_cast<float>(engine::Screen::width());
    const float y = screen.y / static_cast<float>(engine::Screen::height());
    return x >= viewportRect.xMin() && x < viewportRect.xMax() && y >= viewportRect.yMin() &&
           y < viewportRect.yMax();
}

}  // namespace morvella::Common::Inputs::Bases
