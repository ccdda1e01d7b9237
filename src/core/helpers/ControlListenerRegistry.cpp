/*
 * Forget drops entries whose control or owner is gone, then takes out the matching one. Remember
 * only appends, so Forget must come first to keep one entry per listener.
 */
#include "core/helpers/ControlListenerRegistry.h"

namespace morvella {

int ControlListenerRegistry::Forget(const engine::Component* control, const engine::Component* owner,
                                    const std::string& method) {
    std::erase_if(_entries, [](const Entry& e) { return !e.control || !e.owner; });
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->control.get() == control && it->owner.get() == owner && it->method == method) {
            const int id = it->id;
            _entries.erase(it);
            return id;
        }
    }
    // Callers read 0 as nothing to unregister.
    return 0;
}

void ControlListenerRegistry::Remember(engine::Component* control, engine::Component* owner,
                                       std::string method, int id) {
    _entries.push_back({control, owner, std::move(method), id});
}

}  // namespace morvella
