#pragma once
// Anything that moves with the falling chain in a stage: characters, obstacles, items, hoops.
// It names its kind (`objectID`), holds its main body and colliders (filled from its object
// when a scene or template leaves them unset), joins the in-scene world and the stage's
// instance registry at its first frame, and can tell the character sounds when it comes into view.

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/VisibilityReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVWorldObject : public engine::Component, public engine::IVisibilityReceiver {
public:
    engine::Rigidbody* rb2d() const { return _rb2d.get(); }
    void set_rb2d(engine::Rigidbody* body) { _rb2d.Reset(body); }
    /// Its own and its children's colliders; entries may read null once destroyed.
    const std::vector<engine::Ref<engine::Collider>>& colliders() const { return _colliders; }
    void set_colliders(std::vector<engine::Ref<engine::Collider>> colliders) {
        _colliders = std::move(colliders);
    }
    /// The kind: a character or item kind, the key of score names and character sounds.
    const std::string& ObjectID() const { return _objectID; }
    bool canInvokeVisibleEvent() const { return _canInvokeVisibleEvent; }
    void set_canInvokeVisibleEvent(bool value) { _canInvokeVisibleEvent = value; }

    /// Destroys the whole scene object at the end of the frame (for animation events).
    void DestroySelf();

    /// With canInvokeVisibleEvent: OnVisibleObjectDown when strictly below the main camera's
    /// centre, else OnVisibleObjectUp. Nothing without a main camera.
    void OnBecameVisible() override;

    void Reflect(engine::Reflector& r) override;

protected:
    /// Registration with MVWorld::Instance and BaseInstanceDestroyer::Instance. Subclasses that
    /// override it call this first.
    void Start() override;
    /// Leaves MVWorld::Instance. Subclasses that override it call this first.
    void OnDestroy() override;
    void OnAfterDeserialize() override;

private:
    engine::Ref<engine::Rigidbody> _rb2d;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    std::string _objectID;
    bool _canInvokeVisibleEvent = false;
};

}  // namespace morvella
