#pragma once
// A 3D vector tween; its start is also its value until the first update.

#include "core/interp/IntrpFrame.h"
#include "engine/core/Math.h"

namespace morvella {

class IntrpVector3 final : public IntrpFrame<engine::Vector3> {
public:
    IntrpVector3(engine::Vector3 from = {}, engine::Vector3 to = {}, IntrpType type = IntrpType::Liner,
                 Callback onUpdate = {}, Callback onFinish = {}) {
        Setup(from, to, type, std::move(onUpdate), std::move(onFinish));
    }
    IntrpVector3& SetFromAndTo(engine::Vector3 from, engine::Vector3 to) override {
        _from = from;
        _to = to;
        _difference = to - from;
        _value = from;
        return *this;
    }
    /// A new target; start and value stay.
    IntrpVector3& SetTo(engine::Vector3 to) {
        _to = to;
        _difference = to - _from;
        return *this;
    }

protected:
    void UpdateProc() override {
        _value = {_proc(_from.x, _difference.x, _t), _proc(_from.y, _difference.y, _t),
                  _proc(_from.z, _difference.z, _t)};
    }
};

}  // namespace morvella
