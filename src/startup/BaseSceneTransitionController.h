#pragma once
// The base of the older scene fades. Nothing in the game calls it.

#include <functional>

#include "engine/scene/Component.h"

namespace morvella {

class BaseSceneTransitionController : public engine::Component {
public:
    virtual void Transit(std::function<void()> betweenProcess) {}
};

}  // namespace morvella
