/*
 * Gives each object a rising id and its own life token, and keeps a map of live objects that
 * construction fills and destruction empties, so a stale id finds null.
 */
#include "engine/scene/Object.h"

#include <unordered_map>

namespace engine {
namespace {

InstanceId g_nextInstanceId = 1;

std::unordered_map<InstanceId, Object*>& Registry() {
    static std::unordered_map<InstanceId, Object*> registry;
    return registry;
}

}  // namespace

Object::Object() : _instanceId(g_nextInstanceId++), _life(std::make_shared<char>(0)) {
    Registry().emplace(_instanceId, this);
}

Object::~Object() {
    Registry().erase(_instanceId);
}

Object* Object::FindByInstanceId(InstanceId id) {
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : it->second;
}

}  // namespace engine
