#pragma once
// An engine event that carries a value which is no scene object (a contact, say) and whose
// handlers may also be bound in data: the bound calls first, with the event's value, then the
// listeners added in code (EngineEvent). A bound handler is a public method registered with
// MV_REGISTER_VALUE_HANDLER that takes a value of the same type.
//
//   "onEnter": [{"target": "Face", "method": "OnCollisionFace"}]
//   MV_REGISTER_VALUE_HANDLER(Elite, OnCollisionFace);   // void OnCollisionFace(const Collision&)

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/BoundEvent.h"
#include "engine/scene/ReflectIO.h"
#include "engine/streams/Event.h"

namespace engine {

class Component;

/// The per-type table of handlers that take a run-time value, by name and value type.
class ValueHandlers {
public:
    using Call = std::function<bool(Component&, const void* value)>;

    template <class T, class Arg>
    static void Register(std::string name, void (T::*method)(Arg)) {
        using Value = std::remove_cvref_t<Arg>;
        Add(std::move(name), typeid(Value), [method](Component& c, const void* value) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(*static_cast<const Value*>(value));
            return t != nullptr;
        });
    }
    /// Calls the handler `method` registered for `valueType` on `target` with `*value`;
    /// answers whether `target` has one.
    static bool Invoke(Component& target, std::string_view method, const std::type_info& valueType,
                       const void* value);
    /// Calls the first component of each bound target that has the handler; logs the targets
    /// that have none. Answers false when `alive` expired during a call (stop there).
    static bool InvokeCalls(const std::vector<BoundEvent::Call>& calls, const std::type_info& valueType,
                            const void* value, const std::weak_ptr<char>& alive);

private:
    static void Add(std::string name, const std::type_info& valueType, Call call);
};

template <class Arg>
class BoundValueEvent : public EngineEvent<Arg> {
public:
    using Value = std::remove_cvref_t<Arg>;

    void Invoke(Arg value) {
        if (!_calls.empty()) {
            auto calls = _calls;  // a handler may rebind the event
            if (!ValueHandlers::InvokeCalls(calls, typeid(Value), &value, _life)) return;
        }
        EngineEvent<Arg>::Invoke(value);
    }

    std::vector<BoundEvent::Call>& calls() { return _calls; }
    const std::vector<BoundEvent::Call>& calls() const { return _calls; }

private:
    std::vector<BoundEvent::Call> _calls;
    std::shared_ptr<char> _life = std::make_shared<char>();
};

template <class Arg>
struct FieldIO<BoundValueEvent<Arg>, void> {
    static void Read(const nlohmann::json& j, BoundValueEvent<Arg>& field, ReadContext& context) {
        FieldIO<std::vector<BoundEvent::Call>>::Read(j, field.calls(), context);
    }
    static void Write(nlohmann::json& j, const BoundValueEvent<Arg>& field) {
        FieldIO<std::vector<BoundEvent::Call>>::Write(j, field.calls());
    }
};

}  // namespace engine

#define MV_REGISTER_VALUE_HANDLER(Type, Method)                    \
    static const bool mvRegisteredValueHandler_##Type##_##Method = \
        (::engine::ValueHandlers::Register<Type>(#Method, &Type::Method), true)
