/*
 * Keeps the process-wide tables that lead from registered names to factories and handlers, and
 * from C++ types back to names. Registration fills them and creation or invocation looks names up
 * in them. No lock guards them, so registration must not overlap lookups on other threads.
 */
#include "engine/scene/TypeRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {

struct Registry {
    // std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> components;
    std::map<std::string, TypeRegistry::AssetFactory, std::less<>> assets;
    std::unordered_map<std::type_index, std::string> names;
    std::multimap<std::string, TypeRegistry::MethodCall, std::less<>> methods;
    std::multimap<std::string, TypeRegistry::ObjectMethodCall, std::less<>> objectMethods;
};

// Function-local so registrations from any library's static initialisers find it.
Registry& Types() {
    static Registry registry;
    return registry;
}

}  // namespace

void TypeRegistry::AddComponent(std::string name, const std::type_info& type, ComponentFactory factory) {
    // Copies the name before the next line moves it away. Registering a name again replaces its
    // factory, but the earlier type still maps to that name.
    Types().names[type] = name;
    Types().components[std::move(name)] = std::move(factory);
}

void TypeRegistry::AddAsset(std::string name, const std::type_info& type, AssetFactory factory) {
    Types().names[type] = name;
    Types().assets[std::move(name)] = std::move(factory);
}

void TypeRegistry::AddMethod(std::string name, MethodCall call) {
    Types().methods.emplace(std::move(name), std::move(call));
}

void TypeRegistry::AddObjectMethod(std::string name, ObjectMethodCall call) {
    Types().objectMethods.emplace(std::move(name), std::move(call));
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
    auto it = Types().components.find(name);
    return it == Types().components.end() ? nullptr : it->second();
}

std::shared_ptr<Asset> TypeRegistry::CreateAsset(std::string_view name) {
    auto it = Types().assets.find(name);
    return it == Types().assets.end() ? nullptr : it->second();
}

bool TypeRegistry::IsComponentType(std::string_view name) {
    return Types().components.contains(name);
}

std::string TypeRegistry::NameOf(const std::type_info& type) {
    auto it = Types().names.find(type);
    return it == Types().names.end() ? std::string() : it->second;
}

// Tries handlers of this name in registration order and stops at the first whose type fits. If a
// base and a derived type both registered it, a derived target gets whichever came first.
bool TypeRegistry::InvokeMethod(Component& target, std::string_view method, const nlohmann::json& argument) {
    auto [first, last] = Types().methods.equal_range(method);
    for (auto it = first; it != last; ++it)
        if (it->second(target, argument)) return true;
    return false;
}

// Also false when the name is known but no handler fits, such as two arguments for a one-argument
// method.
bool TypeRegistry::InvokeObjectMethod(Component& target, std::string_view method,
                                      std::span<Object* const> arguments) {
    auto [first, last] = Types().objectMethods.equal_range(method);
    for (auto it = first; it != last; ++it)
        if (it->second(target, arguments)) return true;
    return false;
}

}  // namespace engine
