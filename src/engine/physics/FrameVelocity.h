#pragma once

#include <box2d/b2_math.h>

#include <algorithm>
#include <cstddef>

namespace engine::detail {

/// The moving frame's velocity from the bodies' velocities, x's and y's apart (both reordered):
/// the median of each, or zero when that is too slow to be worth moving for (below it a step's
/// travel stays well inside Box2D's margin around each shape).
inline b2Vec2 FrameVelocity(float* xs, float* ys, std::size_t n) {
    constexpr float kSlowest = 2.0f;
    if (n == 0) return b2Vec2_zero;
    auto median = [n](float* values) {
        std::nth_element(values, values + n / 2, values + n);
        return values[n / 2];
    };
    const b2Vec2 velocity(median(xs), median(ys));
    return velocity.LengthSquared() < kSlowest * kSlowest ? b2Vec2_zero : velocity;
}

}  // namespace engine::detail
