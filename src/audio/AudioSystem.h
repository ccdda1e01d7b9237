#pragma once
// The pooled sound effects: every one-shot of the game plays on a source taken from a pool of
// copies of a template source, one pool per template, and goes back to it once finished.
// Clips with settings (ClipSettings beside a template) are limited in how many copies count
// as active and how soon they start again; counts and kill times run on game time, so
// nothing is taken back while the game is paused. One lives in the global scene for the
// whole process; its template sources, with their clip settings, are its children.

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
class SceneObject;
}  // namespace engine

namespace morvella::Tolvane {

class ClipSettings;
class GlobalSounds;

class AudioSystem : public engine::Component {
public:
    /// Game-time padding after a clip's length before its source is taken back.
    static constexpr float SFX_KILL_TIME_PADDING = 0.25f;
    /// Extra game time for a source never seen playing.
    static constexpr float SFX_KILL_TIME_STALE = 2.0f;

    /// The one system; null before it wakes and after it is destroyed.
    static AudioSystem* Instance() { return _instance.get(); }
    /// While true, every play refuses new sounds.
    static bool MuteNewSounds() { return _isMuteNewSounds; }
    static void set_MuteNewSounds(bool mute) { _isMuteNewSounds = mute; }

    /// Plays `clip` once through its settings' template, else the 2D template. Null when
    /// muted, for no clip, or when the clip's limits refuse it.
    engine::AudioSource* PlaySFX(const std::shared_ptr<engine::AudioClip>& clip);
    /// The same at `position`, with the 3D template when the clip has no settings.
    engine::AudioSource* PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, engine::Vector3 position);
    /// A looping sound a caller moves each frame: allocates one the first time (`source`
    /// null), keeps it playing and at `position`; answers the source in hand.
    engine::AudioSource* PlaySFXMonitored(const std::shared_ptr<engine::AudioClip>& clip,
                                          engine::Vector3 position, engine::AudioSource* source);
    /// A one-shot stops at once (it stays counted until taken back); a looping sound fades
    /// out at 4 volume units per real second.
    void StopSFX(engine::AudioSource* source);
    /// Does nothing.
    void StopAllSFX() {}
    /// A handed-out source of the clip's pool that plays this clip now, or null.
    engine::AudioSource* IsPlayingSFX(const std::shared_ptr<engine::AudioClip>& clip);

    engine::AudioSource* defaultAudioSource() const { return _defaultAudioSource.get(); }
    engine::AudioSource* default2DAudioSource() const { return _default2DAudioSource.get(); }
    const std::shared_ptr<engine::AudioMixerGroup>& mixerGroupSoundEffects() const {
        return _mixerGroupSoundEffects;
    }
    /// Sources handed out and not yet taken back, over every pool.
    int usedCount() const;
    /// Idle sources kept, over every pool.
    int freeCount() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct AudioSourceState {
        bool hasTriggered = false;
        /// Game time.
        float killTime = 0;
        engine::Ref<engine::AudioSource> audioSource;
        /// Volume per real second; 0 unless a looping sound is stopping.
        float fadeDec = 0;
        /// The clip settings counted at allocation (none for a clip without settings); the
        /// count is given back once, whichever way the entry ends.
        engine::Ref<ClipSettings> settingsOwner;
        int settingsIndex = -1;
    };
    struct AudioSourceClips {
        engine::Ref<engine::SceneObject> root;
        std::deque<engine::Ref<engine::AudioSource>> freeList;
        std::vector<AudioSourceState> usedList;
    };
    struct FoundSettings {
        ClipSettings* owner = nullptr;
        int index = -1;
    };

    FoundSettings FindClipSettings(const std::shared_ptr<engine::AudioClip>& clip) const;
    /// A source set up for `clip` and counted, not yet playing; null when the limits refuse.
    /// The clip's settings choose the template over `audioTemplate`.
    engine::AudioSource* AllocatePlaybackComponent(engine::AudioSource* audioTemplate,
                                                   const std::shared_ptr<engine::AudioClip>& clip);
    AudioSourceClips& PoolOf(engine::AudioSource& audioTemplate);
    void TakeBack(AudioSourceClips& pool, std::size_t index);
    static void GiveBackCount(const AudioSourceState& state);

    static inline engine::Ref<AudioSystem> _instance;
    static inline bool _isMuteNewSounds = false;
    static inline const bool _processReset = engine::ProcessState::Register("AudioSystem instance", [] {
        _instance.Reset();
        _isMuteNewSounds = false;
    });

    std::shared_ptr<GlobalSounds> _globalSounds;
    std::shared_ptr<engine::AudioMixerGroup> _mixerGroupMusic;
    std::shared_ptr<engine::AudioMixerGroup> _mixerGroupSoundEffects;
    std::shared_ptr<engine::AudioMixerGroup> _mixerGroupMenuSoundEffects;
    engine::Ref<engine::AudioSource> _defaultAudioSource;
    engine::Ref<engine::AudioSource> _default2DAudioSource;

    /// Pools by template source, in the order the templates were made.
    std::map<engine::InstanceId, AudioSourceClips> _clipAudioSources;
    std::vector<engine::Ref<ClipSettings>> _clipSettings;
};

}  // namespace morvella::Tolvane
