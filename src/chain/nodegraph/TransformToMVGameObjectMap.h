#pragma once
// The run-wide map from a transform (of a node-graph object or of one of its colliders) to
// its object, through which contacts trace back to the object hit. The first registration of
// a transform wins; an entry whose object is gone reads absent and a new registration
// replaces it. The component empties the map when it wakes; scenes that use the node graph
// place one that wakes first.

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace morvella {

class MVGameObjectBase;

class TransformToMVGameObjectMap : public engine::Component {
public:
    static void Clear();
    static void Add(const engine::Transform* transform, MVGameObjectBase* object);
    static bool TryGetValue(const engine::Transform* transform, MVGameObjectBase*& object);

protected:
    void Awake() override { Clear(); }
};

}  // namespace morvella
