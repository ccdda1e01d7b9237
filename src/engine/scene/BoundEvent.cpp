/*
 * Fires an event's bound calls in order, then the listeners added in code. InvokeCallsWith is the
 * shared loop, with the way a component is called passed in as a function and its context.
 */
#include "engine/scene/BoundEvent.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {
const Logger log{"scene"};
}  // namespace

bool BoundEvent::InvokeCallsWith(const std::vector<Call>& calls,
                                 bool (*tryCall)(Component&, const Call&, void*), void* context,
                                 const std::weak_ptr<char>* alive) {
    for (const Call& call : calls) {
        SceneObject* target = call.target.get();
        // A call whose target is unset or gone is skipped without a warning.
        if (!target) continue;
        bool handled = false;
        for (auto& c : target->components())
            if (tryCall(*c, call, context)) {
                handled = true;
                // The first component that takes the call ends the search.
                break;
            }
        if (!handled) log.Warning("no component on '{}' has a handler '{}'", target->name(), call.method);
        // Tested after each call; false tells the caller its event is gone and its members must
        // not be touched.
        if (alive && alive->expired()) return false;
    }
    return true;
}

void BoundEvent::Invoke() {
    auto calls = _calls;  // a handler may rebind the event
    InvokeCalls(calls, [](Component& c, const Call& call) {
        return TypeRegistry::InvokeMethod(c, call.method, call.argument);
    });
    // Copied so listeners may add or remove others; one removed meanwhile still runs this time.
    auto listeners = _listeners;
    for (auto& [id, listener] : listeners) listener();
}

int BoundEvent::AddListener(std::function<void()> listener) {
    int id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void BoundEvent::RemoveListener(int id) {
    std::erase_if(_listeners, [id](auto& entry) { return entry.first == id; });
}

}  // namespace engine
