#pragma once
// Plays a sound key whenever its button is clicked.

#include "core/sound/CommonSoundKey.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
}

namespace morvella {

class PlayOnClick : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void OnClick();

    engine::Ref<engine::Button> _button;
    CommonSoundKey _soundKey;
};

}  // namespace morvella
