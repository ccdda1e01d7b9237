/*
 * Holds the numbers that Time reports: it reads these fields and writes three settings, timeScale,
 * fixedDeltaTime and maximumDeltaTime.
 */
#pragma once
// Engine-private time state behind Time.

#include <cstdint>

namespace engine {

class FrameClock {
public:
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    std::int64_t unscaledNanoseconds = 0;
    double realtime = 0;
    int frameCount = 0;
    float timeScale = 1;
    float fixedDeltaTime = 1.0f / 60.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    long fixedStepCount = 0;
    // While true, Time::deltaTime and Time::time answer from fixedDeltaTime and fixedTime.
    bool inFixedStep = false;
    double fixedTime = 0;
    double accumulator = 0;
};

}  // namespace engine
