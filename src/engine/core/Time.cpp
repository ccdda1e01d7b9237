/*
 * Answers questions about time from the current engine's FrameClock, looked up anew on every call,
 * so nothing is cached here between engines.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"

namespace engine {
namespace {
FrameClock& Clock() {
    return Engine::Current().clock();
}
}  // namespace

float Time::deltaTime() {
    FrameClock& c = Clock();
    // Code called inside a fixed step gets the step length, so the same movement formula works in
    // both kinds of update.
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::time() {
    FrameClock& c = Clock();
    // The clock counts in double; narrowing happens only on return, so rounding does not build up.
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
std::int64_t Time::unscaledTimeNanoseconds() {
    return Clock().unscaledNanoseconds;
}
double Time::realtimeSinceStartup() {
    return Clock().realtime;
}
int Time::frameCount() {
    return Clock().frameCount;
}
float Time::timeScale() {
    return Clock().timeScale;
}
void Time::set_timeScale(float scale) {
    // With 0 as the first argument, std::max also turns NaN into 0.
    Clock().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
void Time::set_fixedDeltaTime(float seconds) {
    // The tiny floor keeps the step length above zero.
    Clock().fixedDeltaTime = std::max(1e-12f, seconds);
}
long Time::fixedStepCount() {
    return Clock().fixedStepCount;
}
bool Time::inFixedTimeStep() {
    return Clock().inFixedStep;
}
float Time::maximumDeltaTime() {
    return Clock().maximumDeltaTime;
}
void Time::set_maximumDeltaTime(float seconds) {
    Clock().maximumDeltaTime = std::max(0.0f, seconds);
}

}  // namespace engine
