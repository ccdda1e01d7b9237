/*
 * Averages the frame rate over short windows: Update gathers unscaled time and frames until the
 * window is full, then computes the rate, restarts both counts and writes the rounded figure to
 * the label.
 */
#include "startup/FPSCounter.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(FPSCounter);

void FPSCounter::Reflect(engine::Reflector& r) {
    r("_label", _label);
}

void FPSCounter::Update() {
    _seconds += engine::Time::unscaledDeltaTime();
    ++_frames;
    if (_seconds < kRefreshSeconds) return;
    // Divides by the time really elapsed, which usually overshoots the window a little: 33 frames
    // in 0.55 s give 60, where dividing by 0.5 would give 66.
    _framesPerSecond = static_cast<float>(_frames) / _seconds;
    _seconds = 0;
    _frames = 0;
    if (engine::Text* label = _label.get())
        label->set_text(std::to_string(static_cast<int>(std::lround(_framesPerSecond))) + " FPS");
}

}  // namespace morvella
