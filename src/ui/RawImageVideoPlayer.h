#pragma once
// Shows one video player's frames in a raw image: the image is off until the player starts,
// shows each new frame, and goes off when the clip reaches its end.
//
//   {"type": "RawImageVideoPlayer", "_image": "Screen", "_player": "."}

#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

namespace morvella {

class RawImageVideoPlayer : public engine::Component {
public:
    engine::RawImage* image() const { return _image.get(); }
    engine::VideoPlayer* player() const { return _player.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetImage(bool on);

    engine::Ref<engine::RawImage> _image;
    engine::Ref<engine::VideoPlayer> _player;
    engine::Ref<engine::VideoPlayer> _listenedPlayer;
    int _startedListener = -1;
    int _frameListener = -1;
    int _endListener = -1;
};

}  // namespace morvella
