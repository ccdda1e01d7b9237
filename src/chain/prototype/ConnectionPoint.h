#pragma once
// A connection point of the prototype's characters: a trigger area on a limb whose master
// owner hinges any touching character's point with the right tag to it, then both points
// go inactive.

#include <string>

#include "engine/physics/ContactListener.h"
#include "engine/scene/BoundEngineEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace morvella::prototype {

class ConnectableCharacter;

/// Hinges `other` to `body` where `point` stands, the connected anchor configured from it.
void HingeAtPoint(engine::Rigidbody& body, const engine::Transform& point, engine::Rigidbody* other);

class ConnectionPoint : public engine::Component, public engine::ContactListener {
public:
    using ConnectionEvent = engine::BoundEngineEvent<ConnectableCharacter*>;

    ConnectableCharacter* owner() const { return _owner.get(); }
    engine::Rigidbody* rb2d() const { return _rb2d.get(); }
    ConnectionEvent& onConnect() { return _onConnect; }
    void Init(ConnectableCharacter* owner) { _owner.Reset(owner); }

    void OnTriggerEnter(engine::Collider* other) override;
    bool hearsStay() const override { return false; }

    void Reflect(engine::Reflector& r) override;

private:
    std::string _filter;
    engine::Ref<engine::Rigidbody> _rb2d;
    ConnectionEvent _onConnect;
    engine::Ref<ConnectableCharacter> _owner;
};

}  // namespace morvella::prototype
