#pragma once
// The abstract component of every object of the node graph: its bodies, colliders and the
// modules through which it is joined, tinted and hears contacts. At its first frame it maps
// its colliders' transforms and its own to itself, so contacts trace back to it.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace morvella {

class MVRigidbodyNodeModule;
class MVGameObjectImageModule;
class MVGameObjectColliderModule;

class MVGameObjectBase : public engine::Component {
public:
    /// The object's kind id.
    virtual std::string GetObjectID() = 0;
    virtual engine::Rigidbody* GetMainRigidbody() = 0;
    virtual std::vector<engine::Rigidbody*> GetRigidbodies() = 0;
    virtual engine::Collider* GetMainCollider() = 0;
    virtual std::vector<engine::Collider*> GetColliders() = 0;
    virtual MVRigidbodyNodeModule* GetRigidbodyNodeModule() = 0;
    virtual MVGameObjectImageModule* GetImageModule() = 0;
    virtual MVGameObjectColliderModule* GetColliderModule() = 0;

protected:
    /// Registration with TransformToMVGameObjectMap: the colliders' transforms, then its own.
    void Start() override;
};

}  // namespace morvella
