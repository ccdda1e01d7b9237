#pragma once
// Game time as the frame loop keeps it. Scaled time drives game logic and physics; unscaled
// time drives fades, forms and real-time waits. The clock is injected: every frame is advanced
// by Engine::Frame with a given real frame time, so tests replay frame by frame.

#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled frame time; during a fixed step, the physics step length.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since start; during a fixed step, the time of that step.
    static float time();
    static float unscaledTime();
    /// Unscaled time since start as a sum of whole nanoseconds, one rounded frame time per
    /// frame: the span between two stamps depends only on the frames between them, never on
    /// how long the engine has run. Stamps that feed play use it.
    static std::int64_t unscaledTimeNanoseconds();
    /// Real seconds since start-up, as fed by the clock.
    static double realtimeSinceStartup();
    /// Frames begun so far (the first frame is 1).
    static int frameCount();
    static float timeScale();
    /// Negative values are clamped to 0.
    static void set_timeScale(float scale);
    /// Physics step length in scaled seconds (default 1/60).
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float seconds);
    /// Fixed steps taken so far.
    static long fixedStepCount();
    static bool inFixedTimeStep();
    /// Cap on scaled time fed to the fixed-step accumulator in one frame (default 1/3 s).
    static float maximumDeltaTime();
    static void set_maximumDeltaTime(float seconds);
};

}  // namespace engine
