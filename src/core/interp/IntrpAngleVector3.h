/*
 * Keeps a wrapped start and a signed difference for each axis, and feeds both to the easing
 * function as the tween advances. The axes choose their directions independently but share one
 * progress value, so they run in step.
 */
#pragma once
// Three angles in degrees tweened together, each the shorter way (see IntrpAngle).

#include "core/interp/IntrpFrame.h"
#include "engine/core/Math.h"

namespace morvella {

class IntrpAngleVector3 final : public IntrpFrame<engine::Vector3> {
public:
    IntrpAngleVector3(engine::Vector3 from = {}, engine::Vector3 to = {}, IntrpType type = IntrpType::Liner,
                      Callback onUpdate = {}, Callback onFinish = {}) {
        Setup(from, to, type, std::move(onUpdate), std::move(onFinish));
    }
    IntrpAngleVector3& SetFromAndTo(engine::Vector3 from, engine::Vector3 to) override {
        using Utilities::AdjustAngle;
        _from = {AdjustAngle(from.x), AdjustAngle(from.y), AdjustAngle(from.z)};
        _to = {AdjustAngle(to.x), AdjustAngle(to.y), AdjustAngle(to.z)};
        // Needs the wrapped angles from above. An axis going from 350 to 10 gets +20 and ends at
        // 370; one going from 10 to 350 gets -20 and ends at -10.
        _difference = {Utilities::CalcAngleDifference(_from.x, _to.x),
                       Utilities::CalcAngleDifference(_from.y, _to.y),
                       Utilities::CalcAngleDifference(_from.z, _to.z)};
        return *this;
    }

protected:
    void UpdateProc() override {
        _value = {_proc(_from.x, _difference.x, _t), _proc(_from.y, _difference.y, _t),
                  _proc(_from.z, _difference.z, _t)};
    }
};

}  // namespace morvella
