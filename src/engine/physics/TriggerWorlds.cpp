/*
 * Keeps up to 32 area worlds in slots indexed by trigger group. A slot is filled when a layer of
 * its group first asks for it, and listing, renewing and stepping pass over empty slots.
 */
#include "engine/physics/TriggerWorlds.h"

#include <algorithm>

#include "engine/physics/LayerMatrix.h"

namespace engine {

TriggerWorlds::TriggerWorlds(const LayerMatrix& layers, AreaWorld::Listener& listener)
    : _layers(layers), _listener(listener) {}

TriggerWorlds::~TriggerWorlds() = default;

AreaWorld& TriggerWorlds::ForLayer(int layer) {
    // A negative group falls back to slot 0, so such layers share that world.
    const int group = std::max(0, _layers.TriggerGroup(layer));
    if (!_worlds[group]) _worlds[group] = std::make_unique<AreaWorld>(_listener);
    return *_worlds[group];
}

std::vector<AreaWorld*> TriggerWorlds::All() const {
    std::vector<AreaWorld*> worlds;
    for (const auto& world : _worlds)
        if (world) worlds.push_back(world.get());
    return worlds;
}

// Renewing destroys the old world, so references from ForLayer and pointers from All must not be
// kept across it. A locked world waits for a later call.
void TriggerWorlds::RenewEmpty() {
    for (auto& world : _worlds)
        if (world && world->GetBodyCount() == 0 && !world->IsLocked())
            world = std::make_unique<AreaWorld>(_listener);
}

void TriggerWorlds::Step(float stepSeconds, bool movingFrame) {
    for (auto& world : _worlds)
        if (world) world->Step(stepSeconds, movingFrame);
}

}  // namespace engine
