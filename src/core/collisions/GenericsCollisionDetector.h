#pragma once
// A contact relay typed for a component T: passes a contact on, with the T found on the other
// collider's object, only when there is one (and the tag matches).

#include <string>

#include "core/collisions/TagFilter.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/streams/Event.h"

namespace morvella {

template <class T>
class GenericsCollisionDetector : public engine::Component, public engine::ContactListener {
public:
    using DetectionEvent = engine::EngineEvent<const engine::Collision&, T*>;

    DetectionEvent& OnEnter() { return onEnter; }
    DetectionEvent& OnExit() { return onExit; }
    void Reflect(engine::Reflector& r) override { r("filterTag", filterTag); }

    std::string filterTag;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override { Relay(collision, onEnter); }
    void OnCollisionExit(const engine::Collision& collision) override { Relay(collision, onExit); }

private:
    void Relay(const engine::Collision& collision, DetectionEvent& event) {
        if (!PassesTagFilter(filterTag, collision.collider())) return;
        engine::SceneObject* other = collision.sceneObject();
        if (T* found = other ? other->GetComponent<T>() : nullptr) event.Invoke(collision, found);
    }
    DetectionEvent onEnter, onExit;
};

}  // namespace morvella
