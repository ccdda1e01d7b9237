/*
 * Keeps one process-wide table that maps a handler name to value types and callables, and resolves
 * calls bound in data against it. InvokeCalls lends Invoke to BoundEvent's walk over the targets,
 * so each component is offered the value until one takes it.
 */
#include "engine/scene/BoundValueEvent.h"

#include <map>
#include <typeindex>

#include "engine/scene/Component.h"

namespace engine {
namespace {

struct Entry {
    std::type_index valueType;
    ValueHandlers::Call call;
};

// Function-local so registrations from any library's static initialisers find it.
std::multimap<std::string, Entry, std::less<>>& Table() {
    static std::multimap<std::string, Entry, std::less<>> table;
    return table;
}

}  // namespace

void ValueHandlers::Add(std::string name, const std::type_info& valueType, Call call) {
    Table().emplace(std::move(name), Entry{valueType, std::move(call)});
}

bool ValueHandlers::Invoke(Component& target, std::string_view method, const std::type_info& valueType,
                           const void* value) {
    auto [first, last] = Table().equal_range(method);
    // Several types may register the same method name, so the search goes on until a callable
    // answers true. The value type is compared first because the callable casts the untyped
    // pointer unchecked.
    for (auto it = first; it != last; ++it)
        if (it->second.valueType == std::type_index(valueType) && it->second.call(target, value)) return true;
    return false;
}

bool ValueHandlers::InvokeCalls(const std::vector<BoundEvent::Call>& calls, const std::type_info& valueType,
                                const void* value, const std::weak_ptr<char>& alive) {
    return BoundEvent::InvokeCalls(
        calls,
        [&](Component& c, const BoundEvent::Call& call) { return Invoke(c, call.method, valueType, value); },
        &alive);
}

}  // namespace engine
