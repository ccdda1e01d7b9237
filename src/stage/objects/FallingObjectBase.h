#pragma once
// An obstacle's main body and the colliders a boost hit may switch off.
//
//   {"type": "ProtoCarModel", "_mainBody": "Body", "_colliders": ["Body", "Bonnet"]}

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class FallingObjectBase : public engine::Component {
public:
    engine::Rigidbody* mainBody() const { return _mainBody.get(); }
    const std::vector<engine::Ref<engine::Collider>>& colliders() const { return _colliders; }

    /// Every collider that still exists.
    void SetAllCollidersEnable(bool enable) {
        for (const auto& c : _colliders)
            if (engine::Collider* collider = c.get()) collider->set_enabled(enable);
    }

    void Reflect(engine::Reflector& r) override { r("_mainBody", _mainBody)("_colliders", _colliders); }

private:
    engine::Ref<engine::Rigidbody> _mainBody;
    std::vector<engine::Ref<engine::Collider>> _colliders;
};

/// The bodies and colliders a tap's push moves and switches off.
///
///   {"type": "PhysicsBody", "_bodies": ["Sign"], "_colliders": ["Sign"]}
class PhysicsBody : public engine::Component {
public:
    const std::vector<engine::Ref<engine::Rigidbody>>& bodies() const { return _bodies; }
    const std::vector<engine::Ref<engine::Collider>>& colliders() const { return _colliders; }

    void Reflect(engine::Reflector& r) override { r("_bodies", _bodies)("_colliders", _colliders); }

private:
    std::vector<engine::Ref<engine::Rigidbody>> _bodies;
    std::vector<engine::Ref<engine::Collider>> _colliders;
};

}  // namespace morvella
