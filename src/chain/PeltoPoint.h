#pragma once
// A joint point on a character's limb: a small trigger area whose touch with another point
// joins the two characters by a hinge between the limbs. Each side of a joint records the
// other: the character, the point and the shared joint.

#include <string>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class PeltoCharacter;

class PeltoPoint : public engine::Component, public engine::ContactListener {
public:
    bool IsConnected() const { return static_cast<bool>(_connected); }
    PeltoCharacter* Connected() const { return _connected.get(); }
    PeltoPoint* ConnectedPeltoPoint() const { return _connectedPeltoPoint.get(); }
    engine::HingeJoint* ConnectedHingeJoint() const { return _connectedHingeJoint.get(); }
    PeltoCharacter* owner() const { return _owner.get(); }
    engine::Rigidbody* rb2d() const { return _rb2d.get(); }
    /// The joint anchor in the local space of rb2d.
    engine::Vector2 connectionPoint() const { return _connectionPoint; }
    const std::string& filter() const { return _filter; }

    void Initialize(PeltoCharacter* owner) { _owner.Reset(owner); }

    /// The touch of `sp` (null when the other collider has no point): joins when the check passes.
    void connect(PeltoPoint* sp);
    /// The six tests of a join, in order. Destroys this point's scene object when the first
    /// five pass and the point lies outside the main camera's view.
    bool checkConnection(PeltoPoint* sp);
    /// A hinge from this point's body to `other`'s, recorded on both sides.
    void connectPeltoPoint(PeltoPoint* other);
    /// Destroys the joint and clears both sides' records.
    void Disconnect();
    /// Joins without the checks when `sp`'s owner is Free or Master; the manager is not told.
    void connectToMasterAndFree(PeltoPoint* sp);

    void OnTriggerEnter(engine::Collider* other) override;
    bool hearsStay() const override { return false; }
    void Reflect(engine::Reflector& r) override;

protected:
    /// Without a linked body: the nearest one on this object or up its parents.
    void OnAfterDeserialize() override;

private:
    /// Sets both sides' records for `joint` between this point and `other`.
    void Link(PeltoPoint* other, engine::HingeJoint* joint);
    void ClearLink();

    std::string _filter;
    engine::Vector2 _connectionPoint;
    engine::Ref<engine::Rigidbody> _rb2d;
    engine::Ref<PeltoCharacter> _owner;
    engine::Ref<PeltoCharacter> _connected;
    engine::Ref<PeltoPoint> _connectedPeltoPoint;
    engine::Ref<engine::HingeJoint> _connectedHingeJoint;
};

}  // namespace morvella
