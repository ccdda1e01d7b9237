#pragma once
// An interface event with a value (a toggle's state, a drop-down's index, a field's text, a
// scroll position): handlers bound in data, called with the value unless they name a constant
// "argument", then listeners added in code.
//
//   "_onValueChanged": [{"target": "Options", "method": "OnMusicToggled"}]

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/BoundEvent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

template <class T>
class UIEvent {
public:
    using Listener = std::function<void(const T&)>;

    /// Answers an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = _nextId++;
        // During a dispatch the list must not move under the running listener.
        (_dispatching ? _added : _listeners).emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        for (auto& entry : _listeners)
            if (entry.first == id) entry.first = 0;  // dropped once no dispatch is under way
        std::erase_if(_added, [id](auto& entry) { return entry.first == id; });
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& entry : _listeners) entry.first = 0;
        _added.clear();
        Compact();
    }

    void Invoke(const T& value) {
        if (!_calls.empty()) InvokeCalls(value);
        // Listeners added during the dispatch wait for the next one; removed ones are skipped.
        ++_dispatching;
        for (auto& [id, listener] : _listeners)
            if (id != 0) listener(value);
        --_dispatching;
        Compact();
    }

    std::vector<BoundEvent::Call>& calls() { return _calls; }
    const std::vector<BoundEvent::Call>& calls() const { return _calls; }

private:
    void Compact() {
        if (_dispatching != 0) return;
        std::erase_if(_listeners, [](auto& entry) { return entry.first == 0; });
        for (auto& entry : _added) _listeners.push_back(std::move(entry));
        _added.clear();
    }

    void InvokeCalls(const T& value) {
        auto calls = _calls;  // a handler may rebind the event
        for (BoundEvent::Call& call : calls) {
            SceneObject* target = call.target.get();
            if (!target) continue;
            nlohmann::json argument = call.argument.is_null() ? nlohmann::json(value) : call.argument;
            bool handled = false;
            for (auto& c : target->components())
                if (TypeRegistry::InvokeMethod(*c, call.method, argument)) {
                    handled = true;
                    break;
                }
            if (!handled)
                Log::Write(LogLevel::Warning, "ui",
                           "no component on '" + target->name() + "' has a handler '" + call.method + "'");
        }
    }

    std::vector<BoundEvent::Call> _calls;
    std::vector<std::pair<int, Listener>> _listeners;
    std::vector<std::pair<int, Listener>> _added;
    int _nextId = 1;
    int _dispatching = 0;
};

template <class T>
struct FieldIO<UIEvent<T>, void> {
    static void Read(const nlohmann::json& j, UIEvent<T>& field, ReadContext& context) {
        FieldIO<std::vector<BoundEvent::Call>>::Read(j, field.calls(), context);
    }
    static void Write(nlohmann::json& j, const UIEvent<T>& field) {
        FieldIO<std::vector<BoundEvent::Call>>::Write(j, field.calls());
    }
};

}  // namespace engine
