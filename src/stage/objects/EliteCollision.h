#pragma once
// A springy part of the giant face: whatever touches it is pushed back off it at every contact
// point, by the impact speed times `bounce`.
//
//   {"type": "EliteCollision", "bounce": 10}

#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"

namespace morvella {

class EliteCollision : public engine::Component, public engine::ContactListener {
public:
    float bounce = 10;

    void Reflect(engine::Reflector& r) override;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace morvella
