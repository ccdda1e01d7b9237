#pragma once
// The giant face's jaw: looks up the character of a hit and leaves it be.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace morvella {

class EliteJoe : public engine::Component {
public:
    bool canDisconnectLink() const { return _canDisconnectLink; }
    void OnCollisionJoe(const engine::Collision& collision);
    void Reflect(engine::Reflector& r) override;

private:
    bool _canDisconnectLink = false;
};

}  // namespace morvella
