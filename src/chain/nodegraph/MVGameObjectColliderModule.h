#pragma once
// The contact relay of a node-graph object: detectors on its bodies report collisions that
// begin and trigger areas entered, labelled Positive or Negative, and the module raises them
// to its listeners. A listener added twice runs twice.

#include <functional>

#include "chain/nodegraph/NodeGraphState.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
class Collision;
}  // namespace engine

namespace morvella {

class MVGameObjectBase;

enum class MVCollisionType { Positive = 0, Negative = 1 };

class MVGameObjectColliderModule : public engine::Component {
public:
    using CollisionListener =
        std::function<void(MVCollisionType, const engine::Collision&, MVGameObjectBase*)>;
    using TriggerListener = std::function<void(MVCollisionType, engine::Collider*, MVGameObjectBase*)>;

    /// Each answers an id for the matching Remove.
    int AddCollisionListener(CollisionListener listener) { return _onCollision.Add(std::move(listener)); }
    void RemoveCollisionListener(int id) { _onCollision.Remove(id); }
    int AddTriggerListener(TriggerListener listener) { return _onTrigger.Add(std::move(listener)); }
    void RemoveTriggerListener(int id) { _onTrigger.Remove(id); }

    /// Raise onCollision / onTrigger; nothing happens without listeners.
    void DoCollision(MVCollisionType type, const engine::Collision& collision, MVGameObjectBase* hit);
    void DoTrigger(MVCollisionType type, engine::Collider* entered, MVGameObjectBase* owner);

private:
    NodeGraphListeners<MVCollisionType, const engine::Collision&, MVGameObjectBase*> _onCollision;
    NodeGraphListeners<MVCollisionType, engine::Collider*, MVGameObjectBase*> _onTrigger;
};

}  // namespace morvella
