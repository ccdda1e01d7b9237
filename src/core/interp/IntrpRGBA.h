/*
 * Adds the colour arithmetic to the tween base, which keeps the time and the callbacks and calls
 * UpdateProc while the tween runs.
 */
#pragma once
// A colour tween, channel by channel; the value is untouched until the first update.

#include "core/interp/IntrpFrame.h"
#include "engine/core/Math.h"

namespace morvella {

class IntrpRGBA final : public IntrpFrame<engine::Color> {
public:
    IntrpRGBA(engine::Color from = {}, engine::Color to = {}, IntrpType type = IntrpType::Liner,
              Callback onUpdate = {}, Callback onFinish = {}) {
        // Setup calls the virtual SetFromAndTo, which is pure in the base, so it has to run from
        // this constructor.
        Setup(from, to, type, std::move(onUpdate), std::move(onFinish));
    }
    IntrpRGBA& SetFromAndTo(engine::Color from, engine::Color to) override {
        _from = from;
        _to = to;
        // Red from 0.2 to 0.8 stores 0.6; halfway with Liner that gives 0.5.
        _difference = {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
        return *this;
    }

protected:
    void UpdateProc() override {
        _value = {_proc(_from.r, _difference.r, _t), _proc(_from.g, _difference.g, _t),
                  _proc(_from.b, _difference.b, _t), _proc(_from.a, _difference.a, _t)};
    }
};

}  // namespace morvella
