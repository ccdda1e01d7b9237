#pragma once
// The base of an older sound player: five operations that do nothing here (a music play
// answers -1), and the last player that woke as the instance. DefaultSoundPlayer adds the
// source set it was to play on: 8 effect and 2 music sources, each free, playing or pausing.

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace morvella {

class BaseSoundPlayer : public engine::Component {
public:
    enum class AudioSourceState { Free = 0, Playing = 1, Pausing = 2 };

    struct WrappedAudioSource {
        AudioSourceState state = AudioSourceState::Free;
        engine::Ref<engine::AudioSource> source;
    };

    /// The player that woke last, or null once it is gone.
    static BaseSoundPlayer* Instance() { return _instance.get(); }

    virtual void PlaySE(const std::shared_ptr<engine::AudioClip>& clip);
    virtual int PlayBGM(const std::shared_ptr<engine::AudioClip>& clip);
    virtual void StopBGM(int id);
    virtual void PauseBGM(int id);
    virtual void UnPauseBGM(int id);

protected:
    void Awake() override;
    static void Register(BaseSoundPlayer* player) { _instance.Reset(player); }

private:
    static inline engine::Ref<BaseSoundPlayer> _instance;
};

class DefaultSoundPlayer : public BaseSoundPlayer {
public:
    static constexpr int SE_SOURCES = 8;
    static constexpr int BGM_SOURCES = 2;

    void PlaySE(const std::shared_ptr<engine::AudioClip>& clip) override;
    /// Adds the 8 and 2 sources to this object, all free; nothing in the game calls it.
    void SetUpSources();

    const std::vector<WrappedAudioSource>& seSources() const { return _seSources; }
    const std::vector<WrappedAudioSource>& bgmSources() const { return _bgmSources; }

protected:
    void Awake() override;

private:
    std::vector<WrappedAudioSource> _seSources;
    std::vector<WrappedAudioSource> _bgmSources;
};

}  // namespace morvella
