#pragma once
// An event bound in data: a list of (object path, method name, constant argument) calls,
// resolved through the type registry's method table. A button's click is one.
//
//   "_onClick": [{"target": "Canvas/Title", "method": "OnPressStart"}]

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Reflect.h"

namespace engine {

class BoundEvent {
public:
    struct Call {
        Ref<SceneObject> target;
        std::string method;
        nlohmann::json argument;
        void Reflect(Reflector& r) { r("target", target)("method", method)("argument", argument); }
    };

    /// Calls every bound handler (on the first component of its object that has it), then
    /// every listener added in code. Calls whose target is gone are skipped.
    void Invoke();
    /// A listener added in code; answers an id for RemoveListener.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { _listeners.clear(); }

    std::vector<Call>& calls() { return _calls; }
    const std::vector<Call>& calls() const { return _calls; }

private:
    std::vector<Call> _calls;
    std::vector<std::pair<int, std::function<void()>>> _listeners;
    int _nextId = 1;
};

template <>
struct FieldIO<BoundEvent, void> {
    static void Read(const nlohmann::json& j, BoundEvent& field, ReadContext& context) {
        FieldIO<std::vector<BoundEvent::Call>>::Read(j, field.calls(), context);
    }
    static void Write(nlohmann::json& j, const BoundEvent& field) {
        FieldIO<std::vector<BoundEvent::Call>>::Write(j, field.calls());
    }
};

}  // namespace engine
