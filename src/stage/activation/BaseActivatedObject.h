#pragma once
// Level content that the activation box turns on when it reaches it. The base does nothing.

#include "engine/scene/Component.h"

namespace morvella {

class BaseActivatedObject : public engine::Component {
public:
    virtual void Activate() {}
};

}  // namespace morvella
