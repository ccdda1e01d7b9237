#pragma once
// One threshold of the drawn route: where the route has reached, jumped to or eased to over
// game time. The base does nothing; the scene places the real railer.

#include "engine/scene/Component.h"

namespace engine {
class MaterialPropertyBlock;
}

namespace morvella {

class BasePathRailer : public engine::Component {
public:
    /// Jumps to `position`.
    virtual void Rail(float /*position*/) {}
    /// Eases to `position` over `seconds` of game time.
    virtual void Rail(float /*position*/, float /*seconds*/) {}
    /// Writes the threshold into the route renderer's block.
    virtual void SetMaterialPropertyBlock(engine::MaterialPropertyBlock& /*block*/) {}
};

}  // namespace morvella
