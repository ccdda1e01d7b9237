#pragma once
// The character-system prototype's characters: the join rule of the early prototype (only the
// master's points join, and the joined character becomes master), with every joined main body
// handed to the chain follower at the head.

#include <functional>
#include <string>
#include <vector>

#include "chain/prototype/FallingCharacter.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/BoundEngineEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
}

namespace morvella::CharacterSystem {

class ConnectableCharacter;

/// A trigger area on a limb: while its owner is master, a touching point of another,
/// unconnected character with the right tag is hinged to this point's body.
class ConnectionPoint : public engine::Component, public engine::ContactListener {
public:
    using ConnectionEvent = engine::BoundEngineEvent<ConnectableCharacter*>;

    ConnectableCharacter* owner() const { return _owner.get(); }
    engine::Rigidbody* rb2d() const { return _rb2d.get(); }
    ConnectionEvent& onConnect() { return _onConnect; }
    /// Sets the owner and adds its join handler to onConnect.
    void Initialize(ConnectableCharacter* owner,
                    void (ConnectableCharacter::*handler)(ConnectableCharacter*));

    void OnTriggerEnter(engine::Collider* other) override;
    bool hearsStay() const override { return false; }

    void Reflect(engine::Reflector& r) override;

private:
    std::string _filter;
    engine::Ref<engine::Rigidbody> _rb2d;
    ConnectionEvent _onConnect;
    engine::Ref<ConnectableCharacter> _owner;
};

class ConnectableCharacter : public prototype::FallingCharacter {
public:
    bool isMaster() const { return _isMaster; }
    void set_isMaster(bool master) { _isMaster = master; }
    bool isConnected() const { return _isConnected; }
    const std::vector<engine::Ref<ConnectionPoint>>& connectionPoints() const { return _connectionPoints; }

    /// The join handler: the role of master passes to `connected`, whose body becomes the
    /// follower's head.
    void OnConnect(ConnectableCharacter* connected);
    void IterateRb2ds(const std::function<void(engine::Rigidbody&)>& action);
    void SetGravityScale(float gravityScale);
    void SetMass(float mass);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    /// A master hands its body to the follower.
    void Start() override;

private:
    bool _isMaster = false;
    bool _isConnected = false;
    std::vector<engine::Ref<ConnectionPoint>> _connectionPoints;
    std::vector<engine::Ref<engine::Rigidbody>> _rb2ds;
};

}  // namespace morvella::CharacterSystem
