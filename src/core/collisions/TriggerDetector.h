#pragma once
// Passes a trigger area's entries and exits on, filtered by the other collider's tag.

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/BoundEngineEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/streams/Event.h"

namespace morvella {

class TriggerDetector : public engine::Component, public engine::ContactListener {
public:
    /// Handlers may be bound in data: "onEnter": [{"target": "Activator", "method": "OnEnterBelowDetector"}];
    /// the "with self" pair takes methods of (scene object, collider).
    using DetectionEvent = engine::BoundEngineEvent<engine::Collider*>;
    using DetectionWithSelfEvent = engine::BoundEngineEvent<engine::SceneObject*, engine::Collider*>;

    DetectionEvent& OnEnter() { return onEnter; }
    DetectionEvent& OnExit() { return onExit; }
    DetectionWithSelfEvent& OnEnterWithSelf() { return onEnterWithSelf; }
    DetectionWithSelfEvent& OnExitWithSelf() { return onExitWithSelf; }

    void Reflect(engine::Reflector& r) override {
        r("filterTag", filterTag)("onEnter", onEnter)("onExit", onExit);
        r("onEnterWithSelf", onEnterWithSelf)("onExitWithSelf", onExitWithSelf);
    }

    std::string filterTag;

protected:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    DetectionEvent onEnter, onExit;
    DetectionWithSelfEvent onEnterWithSelf, onExitWithSelf;
};

}  // namespace morvella
