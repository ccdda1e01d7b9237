#pragma once
// Development only: two buttons for one video player. Play prepares the video first (logging
// "isPrepared" each frame it waits), then plays it; nothing happens while it already plays.
// The second plays at once without preparing.
//
//   {"type": "VideoPlayTest", "_videoPlayer": "Video", "_playButton": "Canvas/Play",
//    "_playWithoutPreparingButton": "Canvas/PlayNow"}

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"

namespace morvella {

class VideoPlayTest : public engine::Component {
public:
    void OnPlay();
    void OnPlayWithoutPreparing();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine PrepareAndPlay();

    engine::Ref<engine::VideoPlayer> _videoPlayer;
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _playWithoutPreparingButton;
};

}  // namespace morvella
