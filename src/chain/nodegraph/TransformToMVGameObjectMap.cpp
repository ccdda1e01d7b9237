/*
 * Finds the MVGameObjectBase registered for a transform, using a map in the running engine's
 * NodeGraphState that is keyed by scene object id.
 */
#include "chain/nodegraph/TransformToMVGameObjectMap.h"

#include "chain/nodegraph/MVGameObjectBase.h"
#include "chain/nodegraph/NodeGraphState.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

engine::InstanceId KeyOf(const engine::Transform* transform) {
    return transform->sceneObject()->GetInstanceID();
}

}  // namespace

void TransformToMVGameObjectMap::Clear() {
    NodeGraphState::Current().objectMap.clear();
}

void TransformToMVGameObjectMap::Add(const engine::Transform* transform, MVGameObjectBase* object) {
    if (!transform || !object) return;
    auto& entry = NodeGraphState::Current().objectMap[KeyOf(transform)];
    // Indexing creates an empty entry for a new key. An object already present is kept, so a later
    // Add takes effect only where the entry reads as empty.
    if (!entry) entry.Reset(object);
}

bool TransformToMVGameObjectMap::TryGetValue(const engine::Transform* transform, MVGameObjectBase*& object) {
    object = nullptr;
    if (!transform) return false;
    const auto& map = NodeGraphState::Current().objectMap;
    auto it = map.find(KeyOf(transform));
    // An entry may exist but read as null; that counts as a miss.
    if (it != map.end()) object = it->second.get();
    return object != nullptr;
}

MV_REGISTER_COMPONENT(TransformToMVGameObjectMap);

}  // namespace morvella
