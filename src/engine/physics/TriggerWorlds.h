#pragma once
// The worlds of the trigger layers' areas (LayerMatrix). Each group of trigger layers that can
// meet has a world of its own, made when its first area arrives, so the solid shapes' broad
// phase never sees those areas, and a crowd's areas moving together and still areas they never
// meet are framed apart. The areas sit on carriers that only follow the bodies they belong to
// (Collider::FollowInTriggerWorld); their touches are tracked without a solver (AreaWorld), each
// world in a moving frame of its own that counts its resting areas. A world left with no
// carriers starts over as a new one, as the main world does.

#include <memory>
#include <vector>

#include "engine/physics/AreaWorld.h"

namespace engine {

class LayerMatrix;

class TriggerWorlds {
public:
    /// `listener` hears every world's touches and filters its pairs.
    TriggerWorlds(const LayerMatrix& layers, AreaWorld::Listener& listener);
    ~TriggerWorlds();

    /// The world of `layer`'s group, made on first use.
    AreaWorld& ForLayer(int layer);
    /// Every world made so far, by group.
    std::vector<AreaWorld*> All() const;
    /// Worlds whose every carrier is gone start over.
    void RenewEmpty();
    /// Steps every world that holds carriers, each in its own frame while `movingFrame`.
    void Step(float stepSeconds, bool movingFrame);

private:
    const LayerMatrix& _layers;
    AreaWorld::Listener& _listener;
    std::unique_ptr<AreaWorld> _worlds[32];  // by group
};

}  // namespace engine
