#pragma once
// The effect the chain's control shows under the finger. The consumer places the effect's
// object itself; the base shows and hides nothing.

#include "engine/scene/Component.h"

namespace morvella::Levels::TouchEffects {

class BaseTouchEffect : public engine::Component {
public:
    virtual void Show() {}
    virtual void Hide() {}
};

}  // namespace morvella::Levels::TouchEffects
