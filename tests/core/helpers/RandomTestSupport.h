#pragma once
// A generator state whose next draw is exactly `next`, for pinning both ends of a range.

#include <cstdint>

#include "engine/core/Random.h"

namespace morvella::testing {

/// With s0 = 0 the xorshift step returns s3 ^ (s3 >> 19), which this inverts.
inline engine::Random::State StateYielding(std::uint32_t next) {
    return {0, 1, 2, next ^ (next >> 19)};
}

inline constexpr std::uint32_t kDrawOfOne = 0x7FFFFFu;   // value() == 1
inline constexpr std::uint32_t kDrawOfZero = 0x800000u;  // value() == 0

}  // namespace morvella::testing
