#pragma once
// Where content sits in a rectangle: three rows (upper, middle, lower) of three columns.

#include "engine/scene/ReflectIO.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// 0, 0.5 or 1: the column (left to right) or the row (top to bottom).
inline float AnchorColumn(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3 * 0.5f;
}
inline float AnchorRow(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3 * 0.5f;
}

/// Space kept clear inside a rectangle, in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    void Reflect(Reflector& r) { r("left", left)("right", right)("top", top)("bottom", bottom); }
};

}  // namespace engine
