/*
 * Builds, combines and applies rotations held as quaternions, and turns them back into Euler
 * angles. Euler and eulerAngles must agree on one turning order; changing it in one means deriving
 * the other again. Angle and eulerAngles normalise their input first, while the products use
 * components as they stand.
 */
#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 unit = axis.normalized();
    if (unit == Vector3{}) return identity();
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 e) {
    // The right-hand factor of a product acts first, hence z, then x, then y.
    return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Gives a pure rotation only for a unit quaternion; other lengths distort the result.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v + 2w(q × v) + 2 q × (q × v), with q the vector part.
    const Vector3 q{x, y, z};
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(Dot(*this));
    // The negated test sends NaN, as well as a near-zero length, to the identity.
    if (!(m > 1e-12f)) return identity();
    return {x / m, y / m, z / m, w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same turn, so the sign is dropped; the cap keeps rounding from pushing acos
    // out of its domain.
    const float d = std::min(std::fabs(a.normalized().Dot(b.normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    // The matrix of R = Ry * Rx * Rz; its (1,2) entry is -sin(x).
    const Quaternion q = normalized();
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        // Both arguments carry the factor cos(x), which is positive here and cancels; near
        // straight up or down it vanishes, hence the other branch.
        ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: z and y turn about the same axis; all of it goes to y.
        ex = sx > 0 ? kPi / 2 : -kPi / 2;
        ez = 0;
        ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

}  // namespace engine
