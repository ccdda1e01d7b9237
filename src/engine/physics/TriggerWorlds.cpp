#include "engine/physics/TriggerWorlds.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <utility>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/MovingFrame.h"

namespace engine {

TriggerWorlds::TriggerWorlds(const LayerMatrix& layers, std::function<void(b2World&)> listen)
    : _layers(layers), _listen(std::move(listen)) {}

TriggerWorlds::~TriggerWorlds() = default;

std::unique_ptr<b2World> TriggerWorlds::NewWorld() const {
    auto world = std::make_unique<b2World>(b2Vec2(0, 0));
    world->SetContinuousPhysics(false);  // sensors take no time of impact
    _listen(*world);
    return world;
}

b2World& TriggerWorlds::ForLayer(int layer) {
    const int group = std::max(0, _layers.TriggerGroup(layer));
    if (!_worlds[group]) _worlds[group] = NewWorld();
    return *_worlds[group];
}

std::vector<b2World*> TriggerWorlds::All() const {
    std::vector<b2World*> worlds;
    for (const auto& world : _worlds)
        if (world) worlds.push_back(world.get());
    return worlds;
}

void TriggerWorlds::RenewEmpty() {
    for (auto& world : _worlds)
        if (world && world->GetBodyCount() == 0 && !world->IsLocked()) world = NewWorld();
}

void TriggerWorlds::Step(float stepSeconds, MovingFrame& frame) {
    for (auto& world : _worlds) {
        if (!world || world->GetBodyCount() == 0) continue;
        // Resting areas count: a crowd moving among many still areas is not framed.
        const b2Vec2 u = frame.ChooseVelocity(*world, false);
        const bool framed = u != b2Vec2_zero;
        if (framed) frame.Enter(*world, u);
        world->Step(stepSeconds, 1, 1);
        if (framed) frame.Leave(*world, u, stepSeconds);
    }
}

}  // namespace engine
