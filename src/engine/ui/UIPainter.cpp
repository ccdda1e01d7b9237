/*
 * Maps an element's rectangles to target pixels, to draw them or to measure them, using the matrix
 * and alpha last set.
 */
#include "engine/ui/UIPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

float UIPainter::pixelsPerUnit() const {
    // The determinant is the growth in area, so its root is the geometric mean of the stretches: 2
    // by 8 gives 4. A mirrored element has a negative determinant, hence fabs.
    return std::sqrt(std::fabs(_elementToPixels.Determinant()));
}

void UIPainter::Quad(const Rect& area, Color color, Texture* texture, const Rect& uv) {
    if (area.width == 0 || area.height == 0) return;
    color.a *= _alpha;
    if (color.a <= 0) return;
    const Vector2 corners[4] = {_elementToPixels.Apply({area.xMin(), area.yMin()}),
                                _elementToPixels.Apply({area.xMax(), area.yMin()}),
                                _elementToPixels.Apply({area.xMax(), area.yMax()}),
                                _elementToPixels.Apply({area.xMin(), area.yMax()})};
    // Same order as corners: yMin takes the region's bottom edge, as v runs down.
    const Vector2 coords[4] = {
        {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
    _context.DrawQuad(corners, Color32::FromColor(color), texture, texture ? coords : nullptr);
}

Rect UIPainter::PixelBounds(const Rect& area) const {
    const Vector2 corners[4] = {_elementToPixels.Apply({area.xMin(), area.yMin()}),
                                _elementToPixels.Apply({area.xMax(), area.yMin()}),
                                _elementToPixels.Apply({area.xMax(), area.yMax()}),
                                _elementToPixels.Apply({area.xMin(), area.yMax()})};
    // Rotation can put any corner outermost, so all four are compared.
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace engine
