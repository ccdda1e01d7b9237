#pragma once
// The Box2D worlds of the trigger layers' areas (LayerMatrix). Each group of trigger layers
// that can meet has a world of its own, made when its first area arrives, so the solid shapes'
// broad phase never sees those areas, and a crowd's areas moving together and still areas they
// never meet are framed apart. The areas sit on dynamic carrier bodies that only follow the
// bodies they belong to (Collider::FollowInTriggerWorld); a world steps with one iteration and
// no time of impact, in a moving frame of its own that counts its resting areas. A world left
// with no bodies starts over as a new one, as the main world does.

#include <functional>
#include <memory>
#include <vector>

class b2World;

namespace engine {

class LayerMatrix;
class MovingFrame;

class TriggerWorlds {
public:
    /// `listen` hooks a new world's contact listener, filter and destruction listener.
    TriggerWorlds(const LayerMatrix& layers, std::function<void(b2World&)> listen);
    ~TriggerWorlds();

    /// The world of `layer`'s group, made on first use.
    b2World& ForLayer(int layer);
    /// Every world made so far, by group.
    std::vector<b2World*> All() const;
    /// Worlds whose every body is gone start over.
    void RenewEmpty();
    /// Steps every world that holds bodies, each in its own frame.
    void Step(float stepSeconds, MovingFrame& frame);

private:
    std::unique_ptr<b2World> NewWorld() const;

    const LayerMatrix& _layers;
    std::function<void(b2World&)> _listen;
    std::unique_ptr<b2World> _worlds[32];  // by group
};

}  // namespace engine
