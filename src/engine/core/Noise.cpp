#include "engine/core/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// 0..255 shuffled once by a fixed linear congruential sequence, then repeated, so a lattice
// corner's hash needs no wrap.
std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t seed = 0x2545F491u;
    for (int i = 255; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(p[static_cast<size_t>(i)], p[(seed >> 8) % static_cast<std::uint32_t>(i + 1)]);
    }
    std::array<std::uint8_t, 512> doubled{};
    for (size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = MakePermutation();
    return table;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Dot product of (x, y) with one of eight unit-length-ish gradients picked by the hash.
float Gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float Noise::Perlin(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = static_cast<int>(static_cast<std::int64_t>(fx) & 255);
    const int yi = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
    x -= fx;
    y -= fy;
    const float u = Fade(x), v = Fade(y);
    auto at = [&](int i) { return p[static_cast<size_t>(i)]; };
    const std::uint8_t aa = at(at(xi) + yi), ab = at(at(xi) + yi + 1);
    const std::uint8_t ba = at(at(xi + 1) + yi), bb = at(at(xi + 1) + yi + 1);
    const float bottom = std::lerp(Gradient(aa, x, y), Gradient(ba, x - 1, y), u);
    const float top = std::lerp(Gradient(ab, x, y - 1), Gradient(bb, x - 1, y - 1), u);
    // The blend stays within about [-1, 1]; the clamp keeps the promise at the edges.
    const float n = std::lerp(bottom, top, v);
    return std::clamp(0.5f + 0.5f * n, 0.0f, 1.0f);
}

}  // namespace engine
