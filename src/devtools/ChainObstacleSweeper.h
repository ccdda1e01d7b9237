#pragma once
// Development only: a kinematic obstacle that waits out of sight and, each time the chain has
// grown by a number of characters, sweeps across the chain's tail half, falling with the head.

#include "engine/scene/Component.h"

namespace morvella {

class ChainObstacleSweeper : public engine::Component {
public:
    bool sweeping() const { return _sweeping; }
    void Reflect(engine::Reflector& r) override;

protected:
    void FixedUpdate() override;

private:
    /// The first sweep at this many characters, then every `_every` more.
    int _firstAt = 20;
    int _every = 30;
    /// Metres per second across, relative to the falling head.
    float _speed = 60;
    /// Where it starts: to the side of the character this far up the head-first order (a part of
    /// the chain's length).
    float _side = 14;
    float _upTheChain = 0.75f;

    int _nextAt = 0;
    bool _sweeping = false;
    float _headX = 0;
};

}  // namespace morvella
