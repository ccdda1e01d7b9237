#pragma once
// A float tween; its start is also its value until the first update.

#include "core/interp/IntrpFrame.h"

namespace morvella {

class IntrpFloat final : public IntrpFrame<float> {
public:
    IntrpFloat(float from = 0, float to = 0, IntrpType type = IntrpType::Liner, Callback onUpdate = {},
               Callback onFinish = {}) {
        Setup(from, to, type, std::move(onUpdate), std::move(onFinish));
    }
    IntrpFloat& SetFromAndTo(float from, float to) override {
        _from = from;
        _to = to;
        _difference = to - from;
        _value = from;
        return *this;
    }
    /// A new target; start and value stay.
    IntrpFloat& SetTo(float to) {
        _to = to;
        _difference = to - _from;
        return *this;
    }
    void SetValue(float v) { _value = v; }

protected:
    void UpdateProc() override { _value = _proc(_from, _difference, _t); }
};

}  // namespace morvella
