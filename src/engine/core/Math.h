/*
 * Provides the arithmetic, blending and comparison that the engine's maths builds on, as small
 * values that are copied freely. Plain operators return a new value and the compound ones change
 * their left side. Vector2 and Vector3 convert to each other implicitly: going up sets z to 0,
 * going down drops z, so a round trip through Vector2 loses depth. The JSON functions are declared
 * against the forward header, so code that calls them needs the full JSON header.
 */
#pragma once
// Small value types shared by every module: vectors, colours, rectangles and
// the float helpers game code expects. Angles are degrees unless a name says otherwise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares components exactly, without a tolerance; a vector holding NaN is not equal even to
    // itself.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root; compare it with a squared distance, for example 25 for a reach of 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // Dividing by a length near zero would give huge or NaN components, so anything of length
        // 1e-5 or less becomes the zero vector. Callers can test for that result, as
        // Quaternion::AngleAxis does.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // The clamp stops the result from passing either end: t = 1.5 gives b, not a point beyond
        // it.
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Signed angle from `from` to `to` in degrees, counter-clockwise positive.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The cross product carries the sine and the dot product the cosine, both scaled by the
        // same lengths, so the inputs need not be unit vectors. From right (1, 0) to up (0, 1)
        // this is atan2(1, 0), or 90 degrees; swapping them gives -90.
        return std::atan2(from.x * to.y - from.y * to.x, Dot(from, to)) * kRad2Deg;
    }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }
};
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v)
        : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine the game expects
    // Being implicit, this lets a Vector3 go wherever a Vector2 is expected, and z is lost without
    // any notice.
    constexpr operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // The same short-length rule as Vector2::normalized, with z counted in the length.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Multiplies component by component; operator* takes a single factor for all three.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

/// Colour with float channels in 0..1.
struct Color {
    // Starts as opaque white. Since from_json keeps the current value of a missing part, reading
    // [1, 0, 0] into a fresh Color leaves alpha at 1.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Alpha is blended like the other channels and does not weight them.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// Axis-aligned rectangle from its minimum corner.
struct Rect {
    // Width and height are not checked; with a negative size Contains is false for every point.
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr bool Contains(Vector2 p) const {
        // All four edges count as inside, so a point on the border shared by two neighbouring
        // rectangles is in both.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons, unlike Contains: rectangles that merely touch do not overlap. With x
        // spans 0..1 and 1..2, the test 1 < 1 fails.
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        // The corners are taken as given, not sorted, so swapped arguments produce a negative
        // size.
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
};

namespace Mathf {
inline constexpr float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline constexpr float LerpUnclamped(float a, float b, float t) {
    // Extrapolates outside 0..1: from 0 to 10 with t = 1.5 gives 15, where Lerp stops at 10.
    return a + (b - a) * t;
}
/// Where `v` lies between `a` and `b`, clamped to 0..1; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float v) {
    // The bounds may run downwards: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75. The equality
    // test keeps the division from being by zero.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float Repeat(float t, float length) {
    // floor rounds towards minus infinity, so negative input wraps upwards: -30 with length 360
    // becomes -30 + 360 = 330. The clamp catches rounding that lands just outside the range. The
    // length must be above zero.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// Shortest difference between two angles in degrees, in -180..180.
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Above half a turn the other way round is shorter. From 350 to 10, Repeat(-340) gives 20;
    // from 10 to 350 it gives 340, which becomes -20.
    return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) {
    // Follows the shorter way but does not wrap the result: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself once it is within reach prevents overshoot and swinging around
    // it. A negative maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline constexpr float Sign(float v) {
    // Zero counts as positive, so the result is never 0.
    return v >= 0 ? 1.0f : -1.0f;
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but does not drop below 1e-6: about 0.001 for
    // values near 1000, and 1e-6 for values between -1 and 1.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

// The JSON library finds these by argument-dependent lookup, so they must stay in the same
// namespace as the types they convert.
void to_json(nlohmann::json& j, const Vector2& v);
void from_json(const nlohmann::json& j, Vector2& v);
void to_json(nlohmann::json& j, const Vector3& v);
void from_json(const nlohmann::json& j, Vector3& v);
void to_json(nlohmann::json& j, const Color& c);
void from_json(const nlohmann::json& j, Color& c);
void to_json(nlohmann::json& j, const Rect& r);
void from_json(const nlohmann::json& j, Rect& r);

}  // namespace engine
