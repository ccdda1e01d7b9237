/*
 * Wires two buttons to one video player, so that playing after preparation can be compared with
 * playing at once. The prepared path is a routine that checks the player each frame; the direct
 * path is a single call. A reference that is not set simply leaves its button or action without
 * effect.
 */
#include "devtools/VideoPlayTest.h"

#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};

}  // namespace

MV_REGISTER_COMPONENT(VideoPlayTest);

void VideoPlayTest::Reflect(engine::Reflector& r) {
    r("_videoPlayer", _videoPlayer)("_playButton", _playButton)("_playWithoutPreparingButton",
                                                                _playWithoutPreparingButton);
}

void VideoPlayTest::Start() {
    // The listeners hold a Ref instead of this and test it on each click, so a click after the
    // component is gone does nothing.
    const engine::Ref<VideoPlayTest> self(this);
    if (engine::Button* play = _playButton.get())
        play->onClick().AddListener([self] {
            if (VideoPlayTest* test = self.get()) test->OnPlay();
        });
    if (engine::Button* now = _playWithoutPreparingButton.get())
        now->onClick().AddListener([self] {
            if (VideoPlayTest* test = self.get()) test->OnPlayWithoutPreparing();
        });
}

void VideoPlayTest::OnPlay() {
    StartRoutine(PrepareAndPlay());
}

void VideoPlayTest::OnPlayWithoutPreparing() {
    if (engine::VideoPlayer* player = _videoPlayer.get()) player->Play();
}

engine::Routine VideoPlayTest::PrepareAndPlay() {
    engine::VideoPlayer* player = _videoPlayer.get();
    // This is tested once, before preparing; the wait below does not look at isPlaying again.
    if (!player || player->isPlaying()) co_return;
    player->Prepare();
    // The player is looked up again on each pass because it may go away between frames. One that
    // is already prepared plays without a wait.
    while (_videoPlayer.get() && !_videoPlayer->isPrepared()) {
        kLog.Info("isPrepared");
        co_await engine::NextFrame();
    }
    // The loop also ends when the player is gone, hence the last test.
    if (engine::VideoPlayer* prepared = _videoPlayer.get()) prepared->Play();
}

}  // namespace morvella
