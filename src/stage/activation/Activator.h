#pragma once
// The second family's activator: its lower detector's entries turn activated objects on (only
// while the stage allows activation), its upper detector's exits turn them off (always, unless
// the object refuses). Each change is announced with the object concerned.
//
//   {"type": "Activator", "onActivate": [{"target": "GameMain", "method": "OnActivate"}]}
//   lower detector: {"type": "TriggerDetector", "onEnter": [{"target": "Activator", "method": "OnEnterBelowDetector"}]}
//   upper detector: {"type": "TriggerDetector", "onExit": [{"target": "Activator", "method": "OnExitAboveDetector"}]}

#include "engine/physics/Physics.h"
#include "engine/scene/BoundEngineEvent.h"
#include "engine/scene/Component.h"
#include "stage/activation/ActivatedObject.h"

namespace morvella {

class Activator : public engine::Component {
public:
    using ActivationEvent = engine::BoundEngineEvent<ActivatedObject*>;

    ActivationEvent& onActivate() { return _onActivate; }
    ActivationEvent& onDisactivate() { return _onDisactivate; }

    void OnEnterBelowDetector(engine::Collider* collider);
    void OnExitAboveDetector(engine::Collider* collider);

    void Reflect(engine::Reflector& r) override;

private:
    ActivationEvent _onActivate;
    ActivationEvent _onDisactivate;
};

}  // namespace morvella
