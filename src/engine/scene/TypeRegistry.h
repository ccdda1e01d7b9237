#pragma once
// Type names for scene files: component and asset factories by name, and the per-type
// method table through which bound events (a button calling a public handler) are resolved.
//
//   MV_REGISTER_COMPONENT(PeltoCharacter);   // in PeltoCharacter.cpp
//   MV_REGISTER_METHOD(TitleScene, OnPressStart);

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Component;
class Asset;

class TypeRegistry {
public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using AssetFactory = std::function<std::shared_ptr<Asset>()>;
    /// Calls a method on a component if it is of the method's type; answers whether it was.
    using MethodCall = std::function<bool(Component&, const nlohmann::json& argument)>;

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
    template <class T, class Arg>
    static void RegisterMethod(std::string name, void (T::*method)(Arg)) {
        using Plain = std::remove_cvref_t<Arg>;
        AddMethod(std::move(name), [method](Component& c, const nlohmann::json& argument) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(argument.is_null() ? Plain{} : argument.get<Plain>());
            return t != nullptr;
        });
    }

    static std::unique_ptr<Component> CreateComponent(std::string_view name);
    static std::shared_ptr<Asset> CreateAsset(std::string_view name);
    static bool IsComponentType(std::string_view name);
    /// Registered name of a dynamic type ("" when unregistered).
    static std::string NameOf(const std::type_info& type);
    /// Calls `method` on `target` if its type registered one by that name.
    static bool InvokeMethod(Component& target, std::string_view method, const nlohmann::json& argument);

private:
    static void AddComponent(std::string name, const std::type_info& type, ComponentFactory factory);
    static void AddAsset(std::string name, const std::type_info& type, AssetFactory factory);
    static void AddMethod(std::string name, MethodCall call);
};

}  // namespace engine

#define MV_REGISTER_COMPONENT(Type) \
    static const bool mvRegistered_##Type = (::engine::TypeRegistry::RegisterComponent<Type>(#Type), true)
#define MV_REGISTER_ASSET(Type) \
    static const bool mvRegisteredAsset_##Type = (::engine::TypeRegistry::RegisterAsset<Type>(#Type), true)
#define MV_REGISTER_METHOD(Type, Method)                                                                 \
    static const bool mvRegistered_##Type##_##Method =                                                   \
        (::engine::TypeRegistry::RegisterMethod<Type>(#Method, &Type::Method), true)
