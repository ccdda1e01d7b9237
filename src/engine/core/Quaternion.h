#pragma once
// Rotations in 3D as unit quaternions: turning a vector about an axis (debug arrows' heads,
// anything that turns about a normal). Angles are degrees.

#include "engine/core/Math.h"

namespace engine {

/// x, y, z the vector part, w the scalar part.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quaternion&) const = default;
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    /// Turns by `angleDegrees` about `axis` (any length), counter-clockwise looking down the
    /// axis towards its origin; a zero axis gives no rotation.
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    /// This rotation after `o`.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// `v` turned by this rotation.
    constexpr Vector3 operator*(Vector3 v) const {
        // v + 2w (q x v) + 2 q x (q x v), with q the vector part.
        const float tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z), tz = 2 * (x * v.y - y * v.x);
        return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
                v.z + w * tz + (x * ty - y * tx)};
    }
};

}  // namespace engine
