/*
 * Keeps references to registered objects and destroys them on request by tag or by predicate. Both
 * walks also prune references whose object no longer exists, so the list shrinks as a side effect.
 */
#include "stage/objects/DefaultInstanceDestroyer.h"

#include <algorithm>

#include "core/helpers/MVGlobalUtility.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"stage"};

}  // namespace

void DefaultInstanceDestroyer::Regist(engine::SceneObject* object) {
    if (!object) return;
    // One entry per object keeps it from being destroyed and counted twice.
    if (std::find(_instances.begin(), _instances.end(), object) != _instances.end()) return;
    _instances.emplace_back(object);
}

void DefaultInstanceDestroyer::DestroyInstances(std::string_view tag) {
    // The index is tested before it is decremented: three entries give 2, 1, 0, and an empty list
    // gives no step. Erasing at i moves only entries already visited.
    for (std::size_t i = _instances.size(); i-- > 0;) {
        engine::SceneObject* object = _instances[i].get();
        if (!object) {
            _instances.erase(_instances.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (object->CompareTag(tag)) {
            MVGlobalUtility::Destroy(object);
            _instances.erase(_instances.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void DefaultInstanceDestroyer::DestroyInstances(const Predicate& predicate) {
    int count = 0;
    for (std::size_t i = _instances.size(); i-- > 0;) {
        if (i >= _instances.size()) continue;  // the predicate may have changed the list
        engine::SceneObject* object = _instances[i].get();
        if (!object) {
            // Pruned entries are not counted; with an empty predicate this pruning is all the walk
            // does.
            _instances.erase(_instances.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (predicate && predicate(*object)) {
            MVGlobalUtility::Destroy(object);
            _instances.erase(_instances.begin() + static_cast<std::ptrdiff_t>(i));
            ++count;
        }
    }
    log.Info("Destroy Log: {}", count);
}

MV_REGISTER_COMPONENT(DefaultInstanceDestroyer);

}  // namespace morvella
