#pragma once
// The sound layer's own random draws (which clip of a character's set plays), kept apart from
// the engine's global generator so a level's locked random sequence is the same with sound
// on or off. xorshift128, seeded with a fixed value at start; tests may seed it.

#include <cstdint>

namespace morvella {

class SoundRandom {
public:
    static void InitState(std::uint32_t seed);
    /// min + next() % (maxExclusive - min); min when maxExclusive <= min (no draw then).
    static int Range(int minInclusive, int maxExclusive);

private:
    static std::uint32_t Next();
};

}  // namespace morvella
