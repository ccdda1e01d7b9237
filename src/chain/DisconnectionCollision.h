#pragma once
// On an obstacle: a hit on a character in the tail half of the chain that is fast enough, or
// comes from the wrong side, knocks it off (its joints go) and pushes it away.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace morvella {

class DisconnectionCollision : public engine::Component, public engine::ContactListener {
public:
    /// Fraction of the chain, from the head, that is never knocked off.
    float connectionThreshold() const { return _connectionThreshold; }
    /// Cut when dot(normalised relative velocity, normal) is below it.
    float angleThreshold() const { return _angleThreshold; }
    /// Cut when the hit's relative speed is above it, m/s.
    float velocityThreshold() const { return _velocityThreshold; }
    float addForceAtDisconnection() const { return _addForceAtDisconnection; }
    bool canDisconnectOutsideCamera() const { return _canDisconnectOutsideCamera; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    bool hearsStay() const override { return false; }
    void Reflect(engine::Reflector& r) override;

private:
    float _connectionThreshold = 0.5f;
    float _angleThreshold = 0;
    float _velocityThreshold = 50;
    float _addForceAtDisconnection = 100;
    bool _canDisconnectOutsideCamera = false;
};

}  // namespace morvella
