/*
 * Keeps one generator state for the whole process; every draw goes through Next and advances it.
 * Any added or dropped draw therefore shifts all later results for every caller.
 */
#include "engine/core/Random.h"

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

Random::State Seeded(std::uint32_t seed) {
    Random::State s;
    s.s0 = seed;
    // The + 1 makes s1 equal 1 for seed 0, avoiding the all-zero state that xorshift can never
    // leave.
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

Random::State& Current() {
    // Built on first use, so it is ready even during static initialisation.
    static Random::State state = Seeded(Random::kDefaultSeed);
    return state;
}

const bool kReset =
    ProcessState::Register("random generator", [] { Random::InitState(Random::kDefaultSeed); });

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Current() = Seeded(seed);
}

Random::State Random::state() {
    return Current();
}

void Random::set_state(State state) {
    Current() = state;
}

std::uint32_t Random::Next() {
    State& s = Current();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::value() {
    // 8388607 is the largest 23-bit value, so the top draw gives exactly 1.
    return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Drawn before the range check, so an empty range advances the sequence too.
    std::uint32_t r = Next();
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracting in 64 bits avoids int overflow for wide ranges. Range(3, 7) has span 4; a draw
    // of 10 gives 3 + 2 = 5.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

}  // namespace engine
