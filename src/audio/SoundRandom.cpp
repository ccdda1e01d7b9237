/*
 * Keeps one generator state for the whole process, which each draw shifts along by one word. The
 * same seed followed by the same calls gives the same results.
 */
#include "audio/SoundRandom.h"

namespace morvella {
namespace {

struct State {
    std::uint32_t x, y, z, w;
};

// Each word is made from the one before. The + 1 rules out an all-zero state, which xorshift could
// never leave: seed 0 gives 0, 1, 1812433254 and so on.
State Seeded(std::uint32_t seed) {
    State s{};
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    return s;
}

State g_state = Seeded(0x5EEDu);

}  // namespace

void SoundRandom::InitState(std::uint32_t seed) {
    g_state = Seeded(seed);
}

std::uint32_t SoundRandom::Next() {
    std::uint32_t t = g_state.x ^ (g_state.x << 11);
    g_state.x = g_state.y;
    g_state.y = g_state.z;
    g_state.z = g_state.w;
    g_state.w = g_state.w ^ (g_state.w >> 19) ^ t ^ (t >> 8);
    return g_state.w;
}

int SoundRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // For Range(2, 5) the span is 3, so a draw of 7 gives 2 + 7 % 3 = 3.
    const auto span = static_cast<std::uint32_t>(maxExclusive - minInclusive);
    return minInclusive + static_cast<int>(Next() % span);
}

}  // namespace morvella
