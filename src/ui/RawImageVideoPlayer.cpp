/*
 * Shows a video on a raw image through three player events. The image is switched on when playback
 * starts, takes the player's texture at each ready frame and is switched off at the loop point.
 * `Start` adds the listeners and `OnDestroy` removes them.
 */
#include "ui/RawImageVideoPlayer.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(RawImageVideoPlayer);

void RawImageVideoPlayer::Reflect(engine::Reflector& r) {
    r("_image", _image)("_player", _player);
}

void RawImageVideoPlayer::SetImage(bool on) {
    if (engine::RawImage* image = _image.get()) image->set_enabled(on);
}

void RawImageVideoPlayer::Start() {
    SetImage(false);
    engine::VideoPlayer* player = _player.get();
    if (!player) return;
    // Remembers which player got the listeners, so that `OnDestroy` removes them from that one
    // even if `_player` has changed.
    _listenedPlayer = _player;
    engine::Ref<RawImageVideoPlayer> self(this);
    _startedListener = player->started().AddListener([self] {
        if (self) self->SetImage(true);
    });
    _frameListener = player->frameReady().AddListener([self] {
        if (!self) return;
        engine::RawImage* image = self->_image.get();
        engine::VideoPlayer* shown = self->_player.get();
        if (image && shown) image->set_texture(shown->texture());
    });
    _endListener = player->loopPointReached().AddListener([self] {
        if (self) self->SetImage(false);
    });
}

void RawImageVideoPlayer::OnDestroy() {
    // Empty when `Start` found no player, in which case there is nothing to remove.
    if (engine::VideoPlayer* player = _listenedPlayer.get()) {
        player->started().RemoveListener(_startedListener);
        player->frameReady().RemoveListener(_frameListener);
        player->loopPointReached().RemoveListener(_endListener);
    }
}

}  // namespace morvella
