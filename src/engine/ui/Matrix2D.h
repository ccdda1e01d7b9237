#pragma once
// Engine-private: a 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty) for placing
// interface elements relative to their canvas.

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// Scale, then turn counter-clockwise by `degrees`, then move by `position`.
    static Matrix2D FromPlacement(Vector2 position, float degrees, Vector2 scale) {
        float r = degrees * kDeg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This map after `inner`: Apply(inner.Apply(p)).
    Matrix2D operator*(const Matrix2D& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    /// False when the map flattens everything (a zero scale).
    bool TryInverse(Matrix2D& out) const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return false;
        float inv = 1.0f / det;
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }
    /// Whether the map keeps rectangles axis-aligned (no turn).
    bool IsAxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
};

}  // namespace engine
