#pragma once
// The music player every scene calls: music clips by key on named channels ("Main", "0",
// "1", ...), each channel bound to one music source, with volume fades. The base does
// nothing; the global scene holds the real one (BGMPlayer).

#include <string>

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"

namespace morvella {

class BaseBGMPlayer : public Global::Singleton<BaseBGMPlayer> {
public:
    virtual void PlayBGM(const std::string& /*channel*/, const std::string& /*key*/) {}
    virtual void StopBGM(const std::string& /*channel*/) {}
    virtual void StopAll() {}
    virtual void PauseAll() {}
    virtual void UnPauseAll() {}
    /// `volume` from 0 to 1.
    virtual void SetVolume(const std::string& /*channel*/, float /*volume*/) {}
    /// A fade from the channel's volume to `volume` over `time` seconds of game time; run it
    /// on a component of the caller's (it ends early with that component).
    virtual engine::Routine SetVolume(const std::string& channel, float volume, float time,
                                      bool stopOnFinish);
};

}  // namespace morvella
