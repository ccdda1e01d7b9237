/*
 * The base fade waits one frame and ends, changing no volume.
 */
#include "audio/BaseBGMPlayer.h"

namespace morvella {

engine::Routine BaseBGMPlayer::SetVolume(const std::string&, float, float, bool) {
    co_await engine::NextFrame();
}

}  // namespace morvella
