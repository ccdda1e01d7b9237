#pragma once
// The early falling-chain prototype's characters: one that falls with a trail, and one that
// joins others at its connection points while it is the chain's growing end (the master).

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace morvella::prototype {

class ConnectionPoint;

class FallingCharacter : public engine::Component {
public:
    engine::Rigidbody* rb2d() const { return _rb2d.get(); }
    void TurnOffTrail();

    void Reflect(engine::Reflector& r) override;

protected:
    /// Fetches the body on its own object.
    void Awake() override;

private:
    engine::Ref<engine::Rigidbody> _rb2d;
    engine::Ref<engine::TrailRenderer> _trail;
};

class ConnectableCharacter : public FallingCharacter {
public:
    bool isMaster() const { return _isMaster; }
    void set_isMaster(bool master) { _isMaster = master; }
    bool isConnected() const { return _isConnected; }
    const std::vector<engine::Ref<ConnectionPoint>>& connectionPoints() const { return _connectionPoints; }

    /// The join handler bound to the points' onConnect: the role of master passes on.
    void OnConnect(ConnectableCharacter* connected);
    void ChangeGravityScale(float gravityScale);
    void RelaxRb2ds() {}

    void Reflect(engine::Reflector& r) override;

private:
    bool _isMaster = false;
    bool _isConnected = false;
    std::vector<engine::Ref<ConnectionPoint>> _connectionPoints;
    std::vector<engine::Ref<engine::Rigidbody>> _rb2ds;
};

}  // namespace morvella::prototype
