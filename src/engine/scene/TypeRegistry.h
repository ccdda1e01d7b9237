#pragma once
// Type names for scene files: component and asset factories by name, and the per-type
// method table through which bound events (a button calling a public handler) are resolved.
//
//   MV_REGISTER_COMPONENT(PeltoCharacter);   // in PeltoCharacter.cpp
//   MV_REGISTER_METHOD(TitleScene, OnPressStart);

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Component;
class Asset;

class TypeRegistry {
public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using AssetFactory = std::function<std::shared_ptr<Asset>()>;
    /// Calls a method on a component if it is of the method's type; answers whether it was.
    using MethodCall = std::function<bool(Component&, const nlohmann::json& argument)>;
    /// Calls a method that takes scene objects or components if the target is of the method's
    /// type and the arguments fit it (a null argument fits any); answers whether it did.
    using ObjectMethodCall = std::function<bool(Component&, std::span<Object* const> arguments)>;

    template <class T>
    static void RegisterComponent(std::string name) {
        AddComponent(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    }
    template <class T>
    static void RegisterAsset(std::string name) {
        AddAsset(std::move(name), typeid(T), [] { return std::shared_ptr<Asset>(new T()); });
    }
    /// A public handler with no argument or one constant argument (number, bool or string).
    template <class T>
    static void RegisterMethod(std::string name, void (T::*method)()) {
        AddMethod(std::move(name), [method](Component& c, const nlohmann::json&) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)();
            return t != nullptr;
        });
    }
    /// The file that registers one includes <nlohmann/json.hpp> (the argument is read there).
    template <class T, class Arg>
    requires(!std::is_pointer_v<Arg>) static void RegisterMethod(std::string name, void (T::*method)(Arg)) {
        using Plain = std::remove_cvref_t<Arg>;
        AddMethod(std::move(name), [method](Component& c, const auto& argument) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(argument.is_null() ? Plain{} : argument.template get<Plain>());
            return t != nullptr;
        });
    }

    /// A public handler of events that carry scene objects or components (a trigger relay's
    /// collider, an activated object), bound in data with no constant argument.
    template <class T, class... A>
    requires(sizeof...(A) > 0 &&
             (std::derived_from<A, Object> && ...)) static void RegisterMethod(std::string name,
                                                                               void (T::*method)(A*...)) {
        AddObjectMethod(std::move(name), [method](Component& c, std::span<Object* const> arguments) {
            if (arguments.size() != sizeof...(A)) return false;
            auto* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            return CallWith<A...>(
                arguments, [&](A*... typed) { (t->*method)(typed...); }, std::index_sequence_for<A...>{});
        });
    }

    static std::unique_ptr<Component> CreateComponent(std::string_view name);
    static std::shared_ptr<Asset> CreateAsset(std::string_view name);
    static bool IsComponentType(std::string_view name);
    /// Registered name of a dynamic type ("" when unregistered).
    static std::string NameOf(const std::type_info& type);
    /// Calls `method` on `target` if its type registered one by that name.
    static bool InvokeMethod(Component& target, std::string_view method, const nlohmann::json& argument);
    /// Calls `method` on `target` if its type registered one by that name taking these arguments.
    static bool InvokeObjectMethod(Component& target, std::string_view method,
                                   std::span<Object* const> arguments);

private:
    template <class... A, class F, std::size_t... I>
    static bool CallWith(std::span<Object* const> arguments, F&& call, std::index_sequence<I...>) {
        std::tuple<A*...> typed{(arguments[I] ? dynamic_cast<A*>(arguments[I]) : nullptr)...};
        if (((arguments[I] && !std::get<I>(typed)) || ...)) return false;
        call(std::get<I>(typed)...);
        return true;
    }
    static void AddObjectMethod(std::string name, ObjectMethodCall call);
    static void AddComponent(std::string name, const std::type_info& type, ComponentFactory factory);
    static void AddAsset(std::string name, const std::type_info& type, AssetFactory factory);
    static void AddMethod(std::string name, MethodCall call);
};

}  // namespace engine

#define MV_REGISTER_COMPONENT(Type) \
    static const bool mvRegistered_##Type = (::engine::TypeRegistry::RegisterComponent<Type>(#Type), true)
#define MV_REGISTER_ASSET(Type) \
    static const bool mvRegisteredAsset_##Type = (::engine::TypeRegistry::RegisterAsset<Type>(#Type), true)
#define MV_REGISTER_METHOD(Type, Method)               \
    static const bool mvRegistered_##Type##_##Method = \
        (::engine::TypeRegistry::RegisterMethod<Type>(#Method, &Type::Method), true)
