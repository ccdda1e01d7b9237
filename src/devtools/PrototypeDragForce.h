#pragma once
// Development only: the falling-chain prototype's drag handler, bound to the cursor's
// onDragging in "FallingChainProto": it pushes the player's body with the drag vector as a
// force, times a scale.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace morvella {

class PrototypeDragForce : public engine::Component {
public:
    void OnDragging(engine::Vector2 drag);

    void Reflect(engine::Reflector& r) override;

private:
    float _forceScale = 1;
};

}  // namespace morvella
