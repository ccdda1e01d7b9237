#pragma once
// Smooth two-dimensional gradient noise for motion that wanders: Perlin's improved noise over
// a fixed permutation of our own, scaled into [0, 1]. The same point always gives the same
// value; every integer lattice point gives 0.5; neighbouring points give neighbouring values.

namespace engine {

class Noise {
public:
    /// Noise at (x, y), in [0, 1]; the pattern repeats every 256 units on each axis.
    static float Perlin(float x, float y);
};

}  // namespace engine
