#pragma once
// Something that scores when the level object holding it says so (hula hoops, cars, sheep).
// The base scores nothing.

#include "engine/scene/Component.h"

namespace morvella {

class BaseScoreThrower : public engine::Component {
public:
    virtual void Throw() {}
};

}  // namespace morvella
