#pragma once
// Passes a body's contacts on, filtered by the other collider's tag: first the plain event,
// then the one that also names this relay's object. The plain events' handlers may be bound in
// data as well (registered with MV_REGISTER_VALUE_HANDLER, taking the contact).
//
//   {"type": "CollisionDetector", "onEnter": [{"target": "Face", "method": "OnCollisionFace"}]}

#include <string>

#include "engine/physics/Collision.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/BoundValueEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/streams/Event.h"

namespace morvella {

class CollisionDetector : public engine::Component, public engine::ContactListener {
public:
    /// This relay's object and the contact, as the "with self" events carry them.
    struct ContactWithSelf {
        engine::SceneObject* self = nullptr;
        const engine::Collision* collision = nullptr;
    };
    /// Handlers may be bound in data: methods of (const Collision&), and for the "with self"
    /// pair of (const CollisionDetector::ContactWithSelf&) (MV_REGISTER_VALUE_HANDLER).
    using DetectionEvent = engine::BoundValueEvent<const engine::Collision&>;
    using DetectionWithSelfEvent = engine::BoundValueEvent<const ContactWithSelf&>;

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
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    DetectionEvent onEnter, onExit;
    DetectionWithSelfEvent onEnterWithSelf, onExitWithSelf;
};

}  // namespace morvella
