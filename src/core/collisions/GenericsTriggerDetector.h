#pragma once
// A trigger relay typed for a component T: passes an entry or exit on, with this relay's
// object and the T found on the other collider's object, only when there is one.

#include <string>

#include "core/collisions/TagFilter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/streams/Event.h"

namespace morvella {

template <class T>
class GenericsTriggerDetector : public engine::Component, public engine::ContactListener {
public:
    using DetectionEvent = engine::EngineEvent<engine::SceneObject*, T*>;

    DetectionEvent& OnEnter() { return onEnter; }
    DetectionEvent& OnExit() { return onExit; }
    void Reflect(engine::Reflector& r) override { r("filterTag", filterTag); }

    std::string filterTag;

protected:
    void OnTriggerEnter(engine::Collider* other) override { Relay(other, onEnter); }
    void OnTriggerExit(engine::Collider* other) override { Relay(other, onExit); }

private:
    void Relay(engine::Collider* other, DetectionEvent& event) {
        if (!other || !PassesTagFilter(filterTag, other)) return;
        if (T* found = other->sceneObject()->template GetComponent<T>()) event.Invoke(sceneObject(), found);
    }
    DetectionEvent onEnter, onExit;
};

}  // namespace morvella
