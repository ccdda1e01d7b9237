#pragma once
// An activated object of the second family that only raises its events when it turns on and
// off. Its wake does nothing: its collider stays as authored and `activateAtAwake` is ignored.
//
//   {"type": "ActivationCaster", "onActivate": [{"target": "Lights", "method": "SetValue", "argument": true}]}

#include "engine/scene/BoundEvent.h"
#include "stage/activation/ActivatedObject.h"

namespace morvella {

class ActivationCaster : public ActivatedObject {
public:
    using ActivationEvent = engine::BoundEvent;

    ActivationEvent& onActivate() { return _onActivate; }
    ActivationEvent& onDisactivate() { return _onDisactivate; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override {}
    void OnActivate() override { _onActivate.Invoke(); }
    void OnDisactivate() override { _onDisactivate.Invoke(); }

private:
    ActivationEvent _onActivate;
    ActivationEvent _onDisactivate;
};

}  // namespace morvella
