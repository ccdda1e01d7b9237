#pragma once
// What lays the map's picture out as tiles. The base does nothing.

#include "engine/scene/Component.h"

namespace morvella {

class BaseMapLocator : public engine::Component {
public:
    /// Makes the tiles afresh.
    virtual void Allocate() {}
    /// Puts the pictures on the tiles.
    virtual void Locate() {}
};

}  // namespace morvella
