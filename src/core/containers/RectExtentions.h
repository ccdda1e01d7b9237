/*
 * Each helper computes a new rectangle or point from its argument and leaves the argument
 * unchanged. The ratio and strip helpers take yMin as the top edge, whereas the corner helpers
 * take yMax as the top.
 */
#pragma once
// Rectangle helpers: ratios, margins, strips and corners (w, h: the rectangle's size).

#include "engine/core/Math.h"

namespace morvella::RectExtentions {

using engine::Rect;
using engine::Vector2;

// All four fractions are measured from the xMin and yMin edges, so 0, 0, 1, 1 gives the same
// rectangle back. With xMin 10 and width 200, left 0.25 and right 0.75 give edges at 60 and 160.
inline Rect E_Ratio(const Rect& r, float left, float top, float right, float bottom) {
    return Rect::MinMax(r.xMin() + r.width * left, r.yMin() + r.height * top, r.xMin() + r.width * right,
                        r.yMin() + r.height * bottom);
}
// The limits bound the x coordinate of the right edge, not the width: xMin 10, width 100, ratio
// 0.5 and max 40 give 60, cut to 40, so the width is 30.
inline Rect E_RatioLeft(const Rect& r, float ratio, float min, float max) {
    return Rect::MinMax(r.xMin(), r.yMin(), std::clamp(r.xMin() + r.width * ratio, min, max), r.yMax());
}
inline Rect E_RatioRight(const Rect& r, float ratio, float min, float max) {
    return Rect::MinMax(r.xMax() - std::clamp(r.xMin() + r.width * ratio, min, max), r.yMin(), r.xMax(),
                        r.yMax());
}
// Offsets are added to the edges as signed values, so an inset of 5 on every side is 5, 5, -5, -5.
inline Rect E_Add(const Rect& r, float left, float top, float right, float bottom) {
    return Rect::MinMax(r.xMin() + left, r.yMin() + top, r.xMax() + right, r.yMax() + bottom);
}
inline Rect E_MoveX(const Rect& r, float x) {
    return {r.x + x, r.y, r.width, r.height};
}
inline Rect E_MoveY(const Rect& r, float y) {
    return {r.x, r.y + y, r.width, r.height};
}
inline Rect E_MinLeft(const Rect& r, float min) {
    return {r.xMin(), r.y, min, r.height};
}
inline Rect E_MinRight(const Rect& r, float min) {
    return {r.xMax() - min, r.y, min, r.height};
}
inline Rect E_MinTop(const Rect& r, float min) {
    return {r.x, r.yMin(), r.width, min};
}
inline Rect E_MinBottom(const Rect& r, float min) {
    return {r.x, r.yMax() - min, r.width, min};
}
inline Vector2 E_TopLeft(const Rect& r) {
    return {r.xMin(), r.yMax()};
}
inline Vector2 E_TopRight(const Rect& r) {
    return {r.xMax(), r.yMax()};
}
inline Vector2 E_BottomLeft(const Rect& r) {
    return {r.xMin(), r.yMin()};
}
inline Vector2 E_BottomRight(const Rect& r) {
    return {r.xMax(), r.yMin()};
}

}  // namespace morvella::RectExtentions
