#pragma once
// A rotation in three dimensions, for components that keep 3D turns as data (the transform
// itself turns about z only). Euler angles are in degrees and apply about z, then x, then y.

#include "engine/core/Math.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    /// The turn by `eulerDegrees`: about z first, then x, then y.
    static Quaternion Euler(Vector3 eulerDegrees);
    /// The turn by `degrees` about `axis` (any length but zero; a zero axis is no turn).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Degrees between two turns, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);

    /// Euler angles that give this turn, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    float Dot(Quaternion o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }

    /// This turn after `o` (o first, then this).
    Quaternion operator*(Quaternion o) const;
    /// `v` turned.
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
