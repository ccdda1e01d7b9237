#pragma once
// Development only: binds its button, when it starts, to a handler that does nothing.

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace morvella {

class AdsTest : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Button> _playButton;
};

}  // namespace morvella
