#pragma once
// An event bound in data: a list of (object path, method name, constant argument) calls,
// resolved through the type registry's method table. A button's click is one.
//
//   "_onClick": [{"target": "Canvas/Title", "method": "OnPressStart"}]

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/ReflectIO.h"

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

    /// Hands each call whose target lives to the first component of the target for which
    /// `tryCall(component, call)` answers true, logging targets that have none. Answers false
    /// when `alive` (if given) expired during a call: the caller stops there.
    template <class TryCall>
    static bool InvokeCalls(const std::vector<Call>& calls, TryCall&& tryCall,
                            const std::weak_ptr<char>* alive = nullptr) {
        using F = std::remove_reference_t<TryCall>;
        return InvokeCallsWith(
            calls, [](Component& c, const Call& call, void* f) { return (*static_cast<F*>(f))(c, call); },
            const_cast<void*>(static_cast<const void*>(&tryCall)), alive);
    }

private:
    static bool InvokeCallsWith(const std::vector<Call>& calls,
                                bool (*tryCall)(Component&, const Call&, void*), void* context,
                                const std::weak_ptr<char>* alive);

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
