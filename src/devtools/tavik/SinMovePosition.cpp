/*
 * Start turns the starting position into a time and records the base x, angle and scale. Each
 * FixedUpdate advances that time and computes x, and with flipOnTurn the y angle, afresh from
 * those bases rather than from the previous step, so rounding in the position doesn't build up.
 */
#include "devtools/tavik/SinMovePosition.h"

#include <cmath>

#include "devtools/TurnProjection.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Users::Tavik {
namespace {

const bool kRegistered = (engine::TypeRegistry::RegisterComponent<SinMovePosition>("SinMovePosition"), true);

}  // namespace

engine::AnimationCurve SinMovePosition::DefaultFlipAngleCurve() {
    // Times are phases and values are shares of a half turn. The ramps are centred on phases 0.25
    // and 0.75, where the sine is at its two extremes, so the object flips as it reverses.
    return engine::AnimationCurve(std::vector<engine::Keyframe>{
        {0, 0, 0, 0}, {0.2f, 0, 0, 0}, {0.3f, 1, 0, 0}, {0.7f, 1, 0, 0}, {0.8f, 0, 0, 0}, {1, 0, 0, 0}});
}

void SinMovePosition::Reflect(engine::Reflector& r) {
    r("width", _width)("frequency", _frequency)("startTimePosition", _startTimePosition)("flipOnTurn",
                                                                                         _flipOnTurn);
    r("flipAngleCurve", _flipAngleCurve);
}

float SinMovePosition::phase() const {
    // With frequency 2, a time of 0.625 s is 1.25 periods, so the phase is 0.25.
    return std::fmod(_time * PI2 * _frequency, PI2) / PI2;
}

void SinMovePosition::Start() {
    (void)kRegistered;
    engine::Transform& t = transform();
    // A share of a period becomes seconds: 0.5 at frequency 2 is 0.25 s. Frequency 0 has no
    // period, and the guard avoids the division.
    _time = _frequency != 0 ? _startTimePosition / _frequency : 0;
    _baseXPosition = t.position().x;
    // A mirrored object is one turned half about y (Transform::SetLocalEulerAnglesAndScale).
    const engine::Vector3 scale = t.localScale();
    _baseYAngle = scale.x < 0 ? 180.0f : 0.0f;
    _yAngle = _baseYAngle;
    // The mirror now lives in the base angle, so x loses its sign here; keeping both would mirror
    // the object twice.
    _baseScale = {std::fabs(scale.x), scale.y, scale.z};
}

void SinMovePosition::FixedUpdate() {
    engine::Transform& t = transform();
    _time += engine::Time::fixedDeltaTime();
    engine::Vector3 p = t.position();
    p.x = std::sin(_time * PI2 * _frequency) * _width + _baseXPosition;
    t.set_position(p);
    if (!_flipOnTurn) return;
    // At phase 0.25 the default curve gives 0.5, so the angle is 90° past the base.
    _yAngle = _baseYAngle + _flipAngleCurve.Evaluate(phase()) * 180.0f;
    ShowTurn(t, engine::Vector3{0, _yAngle, t.localRotation()}, _baseScale);
}

}  // namespace morvella::Users::Tavik
