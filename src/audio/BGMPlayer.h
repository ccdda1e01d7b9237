#pragma once
// The music player: a channel is any text a caller names; on its first PlayBGM it is bound,
// for the rest of the run, to the first music source not playing. A stopped channel's source
// counts as free, so a later new channel may share it, and from then on both names drive
// that one source. Fades run on game time and stand still while the game is paused.

#include <map>
#include <string>

#include "audio/BaseBGMPlayer.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}

namespace morvella {

class BaseAudioSourceProvider;

class BGMPlayer : public BaseBGMPlayer {
public:
    /// Binds the channel if needed, then plays the music clip of `key` on it (the clip is
    /// cleared when the table has none). The channel's volume is kept.
    void PlayBGM(const std::string& channel, const std::string& key) override;
    void StopBGM(const std::string& channel) override;
    void StopAll() override;
    void PauseAll() override;
    void UnPauseAll() override;
    /// Clamped to [0, 1]; nothing for an unbound channel.
    void SetVolume(const std::string& channel, float volume) override;
    /// Lands exactly on `volume` on the step where the summed game time reaches `time`, and
    /// stops the channel one frame later when `stopOnFinish`. Ends at once for an unbound
    /// channel or a time of 0 or less.
    engine::Routine SetVolume(const std::string& channel, float volume, float time,
                              bool stopOnFinish) override;
    bool CheckIfCanPlay() const { return true; }

    /// The channel's source, or null while it is unbound (or the source is gone).
    engine::AudioSource* SourceOf(const std::string& channel) const;
    bool IsBound(const std::string& channel) const { return _assignSourceDict.count(channel) != 0; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseAudioSourceProvider> _sourceProvider;
    std::map<std::string, engine::Ref<engine::AudioSource>, std::less<>> _assignSourceDict;
};

}  // namespace morvella
