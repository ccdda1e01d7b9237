#pragma once
// An engine event that carries scene objects or components (a trigger relay's collider, an
// activated object) and whose handlers may also be bound in data: the bound calls first, with
// the event's arguments, then the listeners added in code (EngineEvent). A bound handler is a
// method registered with MV_REGISTER_METHOD that takes the same kinds of argument.
//
//   "onEnter": [{"target": "Activator", "method": "OnEnterBelowDetector"}]

#include <array>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/BoundEvent.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/streams/Event.h"

namespace engine {

template <class... Args>
requires(std::is_pointer_v<Args>&&...) class BoundEngineEvent : public EngineEvent<Args...> {
public:
    void Invoke(Args... args) {
        if (!_calls.empty()) {
            std::weak_ptr<char> alive = _life;
            std::array<Object*, sizeof...(Args)> arguments{ToObject(args)...};
            auto calls = _calls;  // a handler may rebind the event
            const bool stillHere = BoundEvent::InvokeCalls(
                calls,
                [&arguments](Component& c, const BoundEvent::Call& call) {
                    return TypeRegistry::InvokeObjectMethod(c, call.method, arguments);
                },
                &alive);
            if (!stillHere) return;  // a handler destroyed the event
        }
        EngineEvent<Args...>::Invoke(args...);
    }

    std::vector<BoundEvent::Call>& calls() { return _calls; }
    const std::vector<BoundEvent::Call>& calls() const { return _calls; }

private:
    template <class P>
    static Object* ToObject(P pointer) {
        if (!pointer) return nullptr;
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>)
            return const_cast<Object*>(static_cast<const Object*>(pointer));
        else
            return dynamic_cast<Object*>(pointer);
    }

    std::vector<BoundEvent::Call> _calls;
    std::shared_ptr<char> _life = std::make_shared<char>();
};

template <class... Args>
struct FieldIO<BoundEngineEvent<Args...>, void> {
    static void Read(const nlohmann::json& j, BoundEngineEvent<Args...>& field, ReadContext& context) {
        FieldIO<std::vector<BoundEvent::Call>>::Read(j, field.calls(), context);
    }
    static void Write(nlohmann::json& j, const BoundEngineEvent<Args...>& field) {
        FieldIO<std::vector<BoundEvent::Call>>::Write(j, field.calls());
    }
};

}  // namespace engine
