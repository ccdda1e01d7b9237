#pragma once
// Development only: swings its object left and right on the physics step, x = base x +
// `width` × sin(2π × `frequency` × time), starting `startTimePosition` of a period in. With
// `flipOnTurn` it also turns about y by `flipAngleCurve`(phase) × 180° (by default: one way
// until a fifth of the period, over by 0.3, back from 0.7 to 0.8). The y angle is kept here;
// the transform shows it as its x scale times cos(angle).
//
//   {"type": "SinMovePosition", "width": 10, "frequency": 1, "startTimePosition": 0.5, "flipOnTurn": true}

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace morvella::Users::Tavik {

class SinMovePosition : public engine::Component {
public:
    static constexpr float PI2 = 6.2831855f;
    /// The default flip curve: six keys with flat tangents.
    static engine::AnimationCurve DefaultFlipAngleCurve();

    float time() const { return _time; }
    /// The turn about y now, in degrees.
    float yAngle() const { return _yAngle; }
    /// Where in its period the swing is, 0 to 1.
    float phase() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    float _width = 10;
    float _frequency = 1;
    float _startTimePosition = 0.5f;
    bool _flipOnTurn = false;
    engine::AnimationCurve _flipAngleCurve = DefaultFlipAngleCurve();
    float _time = 0;
    float _baseXPosition = 0;
    float _baseYAngle = 0;
    float _yAngle = 0;
    engine::Vector3 _baseScale{1, 1, 1};
};

}  // namespace morvella::Users::Tavik
