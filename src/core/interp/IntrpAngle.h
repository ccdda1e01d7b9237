#pragma once
// An angle tween in degrees that takes the shorter way. Start and target are wrapped into
// [0, 360); the value is not wrapped while it runs (350 to 10 runs up through 370).

#include "core/interp/IntrpFrame.h"

namespace morvella {

class IntrpAngle final : public IntrpFrame<float> {
public:
    IntrpAngle(float from = 0, float to = 0, IntrpType type = IntrpType::Liner, Callback onUpdate = {},
               Callback onFinish = {}) {
        Setup(from, to, type, std::move(onUpdate), std::move(onFinish));
    }
    IntrpAngle& SetFromAndTo(float from, float to) override {
        _from = Utilities::AdjustAngle(from);
        _to = Utilities::AdjustAngle(to);
        _difference = Utilities::CalcAngleDifference(_from, _to);
        return *this;
    }

protected:
    void UpdateProc() override { _value = _proc(_from, _difference, _t); }
};

}  // namespace morvella
