/*
 * Steers a body's horizontal speed along a sine wave with a corrective force. The clock advances
 * only in steps where a body is set, so the wave pauses without one.
 */
#include "stage/scenery/HorizontalSinMove.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Levels::Moves {
namespace {

const engine::Logger log{"stage"};

}  // namespace

void HorizontalSinMove::Reflect(engine::Reflector& r) {
    r("_rb2d", _rb2d)("_amplitude", _amplitude)("_frequency", _frequency)("_speedFactor", _speedFactor);
    r("_startTimePosition", _startTimePosition)("_forceMode", _forceMode)("_flipOnTurn", _flipOnTurn);
    r("_timePosition", _timePosition);
}

void HorizontalSinMove::FixedUpdate() {
    engine::Rigidbody* body = _rb2d.get();
    if (!body) return;
    _timePosition += engine::Time::fixedDeltaTime();
    // One full sway takes 2 / _frequency seconds: 4 seconds at 0.5.
    const float sine = std::sin(_timePosition * 3.1415927f * _frequency);
    const float target = sine * _amplitude;
    // The force shrinks as the speed nears the target: target 2, speed 0.5 and factor 50 give 75.
    body->AddForce({(target - body->velocity().x) * _speedFactor, 0}, _forceMode);
    if (_flipOnTurn) log.Info("HorizontalSinMove {}", sine);
}

MV_REGISTER_COMPONENT(HorizontalSinMove);

}  // namespace morvella::Levels::Moves
