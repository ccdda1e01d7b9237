#pragma once
// An older sound player: 10 effect and 2 music sources added to its own object, routed to its
// mixer's "SE" and "BGM" groups, with its settings' three volumes written to the mixer in
// decibels when it wakes. A play takes the first source not marked playing; a source stays
// marked until its delay and its clip's length have passed. Nothing in the game calls it.
//
//   {"type": "SoundPlayer", "mixer": "settings/audio/olvend/OlderSoundMixer",
//    "settings": "settings/audio/olvend/SoundPlayerSettings"}

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace morvella {

class SoundPlayerSettings : public MVSettingsAsset {
public:
    float master = 0.75f;
    float se = 0.75f;
    float bgm = 0.75f;

    void Reflect(engine::Reflector& r) override;
};

class SoundPlayer : public engine::Component {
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

    struct AudioSourceState {
        engine::Ref<engine::AudioSource> target;
        float elapsed = 0;
        float delay = 0;
        bool isPlaying = false;
    };

    struct AudioSourceParameters {
        float Volume = 1;
        float Pitch = 1;
        bool Loop = false;
    };

    /// The index of the effect source played on, or -1 (no clip, all marked playing).
    int PlaySE(const std::shared_ptr<engine::AudioClip>& clip, float delay = 0,
               std::optional<AudioSourceParameters> parameters = std::nullopt);
    /// The same on the music sources.
    int PlayBGM(const std::shared_ptr<engine::AudioClip>& clip, float delay = 0,
                std::optional<AudioSourceParameters> parameters = std::nullopt);

    const std::vector<AudioSourceState>& seStates() const { return _seStates; }
    const std::vector<AudioSourceState>& bgmStates() const { return _bgmStates; }
    std::shared_ptr<engine::AudioMixer>& mixer() { return _mixer; }
    std::shared_ptr<SoundPlayerSettings>& settings() { return _settings; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;

private:
    int Play(std::vector<AudioSourceState>& states, const std::shared_ptr<engine::AudioClip>& clip,
             float delay, const std::optional<AudioSourceParameters>& parameters);
    void AddSources(std::vector<AudioSourceState>& states, int count,
                    const std::shared_ptr<engine::AudioMixerGroup>& group);

    std::shared_ptr<engine::AudioMixer> _mixer;
    std::shared_ptr<SoundPlayerSettings> _settings;
    std::vector<AudioSourceState> _seStates;
    std::vector<AudioSourceState> _bgmStates;
};

}  // namespace morvella
