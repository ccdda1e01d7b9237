#include "engine/core/Quaternion.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    const float length = axis.magnitude();
    if (!(length > 1e-12f)) return identity();
    const float half = angleDegrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

}  // namespace engine
