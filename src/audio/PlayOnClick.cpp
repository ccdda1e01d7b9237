/*
 * Hooks the button once at Start and, on each click, asks the current effects player for the key.
 * Looking the player up per click lets it appear or change after Start; with no player the click
 * is silent.
 */
#include "audio/PlayOnClick.h"

#include "audio/BaseSEPlayer.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace morvella {

MV_REGISTER_COMPONENT(PlayOnClick);

void PlayOnClick::Reflect(engine::Reflector& r) {
    r("_button", _button)("_soundKey", _soundKey);
}

void PlayOnClick::Start() {
    if (engine::Button* button = _button.get())
        MVGlobalExtensions::E_AddClickListener(button, this, &PlayOnClick::OnClick);
}

void PlayOnClick::OnClick() {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(_soundKey);
}

}  // namespace morvella
