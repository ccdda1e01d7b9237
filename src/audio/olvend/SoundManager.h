#pragma once
// The older sound manager: 10 effect and 2 music sources of its own, routed to the "SE" and
// "BGM" groups of its mixer, music fades, named sounds and three volumes written to the
// mixer in decibels. A key or index past the clip or source lists, or an empty entry, is
// logged and ignored.
//
//   {"type": "SoundManager", "mixer": "...", "soundSettings": "...",
//    "audioClips": [...], "audioNames": [...], "audioDatas": [...]}

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "audio/olvend/AudioKey.h"
#include "audio/olvend/BGMTransitionController.h"
#include "core/singletons/olvend/MonoSingleton.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace morvella::Olvend::SoundManager {

class SoundSettings;

class SoundManager : public MonoSingleton<SoundManager> {
public:
    static constexpr int SE_SOURCES = 10;
    static constexpr int BGM_SOURCES = 2;
    static constexpr float MAX_DECIBEL = 0;
    static constexpr float MIN_DECIBEL = -80;
    static constexpr std::string_view SE_GROUP = "SE";
    static constexpr std::string_view BGM_GROUP = "BGM";
    static constexpr std::string_view MIXER_MASTER_VOLUME = "MasterVolume";
    static constexpr std::string_view MIXER_SE_VOLUME = "SEVolume";
    static constexpr std::string_view MIXER_BGM_VOLUME = "BGMVolume";

    /// 20 log10(v) clamped to [-80, 0]; -80 for 0, negative or NaN.
    static float ToDecibel(float volume);

    void TransitBGM(int index, float time, float volume, std::function<void()> onFinish = {});

    /// The index played on, or -1. An index outside 0..1 takes the first free music source.
    int PlayBGM(const std::shared_ptr<engine::AudioClip>& clip, int index = -1, float volume = 1,
                float pitch = 1, bool loop = true);
    int PlayBGM(AudioKey key, int index = -1, float volume = 1, float pitch = 1, bool loop = true);
    /// On the first free effect source, `delay` seconds later.
    void PlaySE(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1, float pitch = 1,
                float delay = 0);
    void PlaySE(AudioKey key, float volume = 1, float pitch = 1, float delay = 0);
    void PauseBGM(int index);
    void UnPauseBGM(int index);
    void StopBGM(int index);

    void Play(AudioKey key);
    void Play(std::string_view name);
    void PlayOneShot(AudioKey key);
    void PlayOneShot(std::string_view name);
    void Stop(AudioKey key);

    float MasterVolume() const;
    void SetMasterVolume(float volume);
    float SEVolume() const;
    void SetSEVolume(float volume);
    float BGMVolume() const;
    void SetBGMVolume(float volume);

    std::vector<engine::AudioSource*> GetSEAudioSources() const;
    std::vector<engine::AudioSource*> GetBGMAudioSources() const;
    /// A music source by index, or null.
    engine::AudioSource* BGMSource(int index) const;
    /// A live source that plays or is paused.
    static bool IsSourcePlaying(const engine::AudioSource* source);

    const BGMTransitionController& transition() const { return _transition; }
    // The scene's fields; set before the object wakes.
    std::shared_ptr<engine::AudioMixer>& mixer() { return _mixer; }
    std::shared_ptr<SoundSettings>& soundSettings() { return _soundSettings; }
    std::vector<std::string>& audioNames() { return _audioNames; }
    std::vector<engine::Ref<engine::AudioSource>>& audioDatas() { return _audioDatas; }
    std::vector<std::shared_ptr<engine::AudioClip>>& audioClips() { return _audioClips; }
    std::vector<engine::Ref<engine::AudioSource>>& seSources() { return _seSources; }
    std::vector<engine::Ref<engine::AudioSource>>& bgmSources() { return _bgmSources; }

    void Reflect(engine::Reflector& r) override;

protected:
    void AwakeSingleton() override;
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::AudioClip> ClipOf(AudioKey key) const;
    engine::AudioSource* DataOf(AudioKey key) const;
    /// The key of `name`'s place in audioNames; false (and the error line) when absent.
    bool KeyOf(std::string_view name, AudioKey& key) const;
    void EnsureSources(std::vector<engine::Ref<engine::AudioSource>>& list, int count,
                       const std::shared_ptr<engine::AudioMixerGroup>& group);
    void WriteVolume(std::string_view parameter, float volume);

    std::shared_ptr<engine::AudioMixer> _mixer;
    std::shared_ptr<engine::AudioMixerGroup> _seGroup;
    std::shared_ptr<engine::AudioMixerGroup> _bgmGroup;
    std::shared_ptr<SoundSettings> _soundSettings;
    std::vector<std::string> _audioNames;
    std::vector<engine::Ref<engine::AudioSource>> _audioDatas;
    std::vector<engine::Ref<engine::AudioSource>> _seSources;
    std::vector<engine::Ref<engine::AudioSource>> _bgmSources;
    std::vector<std::shared_ptr<engine::AudioClip>> _audioClips;
    BGMTransitionController _transition;
    std::set<const engine::AudioSource*> _pauseState;
};

}  // namespace morvella::Olvend::SoundManager
