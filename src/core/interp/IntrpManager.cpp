/*
 * Keeps a list of tweens and advances them once per frame. The lookup caches the manager it finds
 * or creates, and Awake goes through the same lookup to decide whether this component stays.
 */
#include "core/interp/IntrpManager.h"

#include <algorithm>

#include "core/helpers/MVGlobalUtility.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
engine::Ref<IntrpManager> g_instance;
}  // namespace

MV_REGISTER_COMPONENT(IntrpManager);

IntrpManager* IntrpManager::instance() {
    if (g_instance) return g_instance.get();
    IntrpManager* found = engine::FindFirstObjectOfType<IntrpManager>(true);
    if (!found) found = engine::SceneObject::Create("IntrpManager")->AddComponent<IntrpManager>();
    g_instance = found;
    return found;
}

void IntrpManager::Awake() {
    if (instance() != this) {
        MVGlobalUtility::Destroy(this);
        return;
    }
    // Tweens attached before this point are dropped.
    _items.clear();
}

// Matches by address; a tween that is not attached changes nothing.
void IntrpManager::Detach(IInterpolatable& item) {
    auto it = std::find(_items.begin(), _items.end(), &item);
    if (it != _items.end()) _items.erase(it);
}

void IntrpManager::Update() {
    if (_items.empty()) return;
    // Read once, so each tween in this pass advances by the same step.
    float dt = engine::Time::deltaTime();
    // The count is read again at each step: an update may attach or detach.
    for (size_t i = 0; i < _items.size(); ++i) _items[i]->Update(dt);
}

}  // namespace morvella
