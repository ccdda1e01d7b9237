#pragma once
// The one global random generator: xorshift128 over four 32-bit words of state that can be
// read and restored, so a stage can replay the same draws.
//
// Mappings (documented because levels depend on them):
//   value()          = (next() & 0x7FFFFF) / 8388607.0f, in [0, 1] inclusive of both ends;
//   Range(min, max)  for floats = min + (max - min) * value(), inclusive of both ends;
//   Range(min, max)  for ints   = min + next() % (max - min), excluding max; min when max <= min;
//   InitState(seed)  sets x = seed, then y, z, w each as the previous * 1812433253 + 1.
// Every call draws exactly one number.

#include <cstdint>

namespace engine {

class Random {
public:
    /// The seed the generator starts from at process start, and the engine's default.
    static constexpr std::uint32_t kDefaultSeed = 0x12345678u;

    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    static void InitState(std::uint32_t seed);
    static State state();
    static void set_state(State state);

    static std::uint32_t Next();
    static float value();
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
};

}  // namespace engine
