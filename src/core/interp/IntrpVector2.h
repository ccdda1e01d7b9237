/*
 * Adds the two-component arithmetic to the tween base. The last step bypasses UpdateProc: the base
 * assigns the target itself, so the end is exact.
 */
#pragma once
// A 2D vector tween; the value is untouched until the first update.

#include "core/interp/IntrpFrame.h"
#include "engine/core/Math.h"

namespace morvella {

class IntrpVector2 final : public IntrpFrame<engine::Vector2> {
public:
    IntrpVector2(engine::Vector2 from = {}, engine::Vector2 to = {}, IntrpType type = IntrpType::Liner,
                 Callback onUpdate = {}, Callback onFinish = {}) {
        Setup(from, to, type, std::move(onUpdate), std::move(onFinish));
    }
    IntrpVector2& SetFromAndTo(engine::Vector2 from, engine::Vector2 to) override {
        _from = from;
        _to = to;
        // Must follow each change of start or target, as UpdateProc works from it: (2, 4) to (6,
        // 0) stores (4, -4), halfway (4, 2) with Liner.
        _difference = to - from;
        return *this;
    }

protected:
    void UpdateProc() override {
        _value = {_proc(_from.x, _difference.x, _t), _proc(_from.y, _difference.y, _t)};
    }
};

}  // namespace morvella
