/*
 * Plays sound effects through pooled sources, with one pool for each template source. A play call
 * looks up the clip's settings, which can refuse the sound or name another template, then takes a
 * free source or makes one and lists it as used. LateUpdate walks the used lists, applies fades
 * and returns finished sources to their free lists. The settings' count of active sounds rises on
 * allocation and falls when the used entry is removed, so each entry must be given back exactly
 * once.
 */
#include "audio/AudioSystem.h"

#include <limits>

#include "audio/ClipSettings.h"
#include "audio/GlobalSounds.h"
#include "core/helpers/Extensions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Tolvane {
namespace {
const engine::Logger log{"audio"};
}  // namespace

MV_REGISTER_COMPONENT(AudioSystem);

void AudioSystem::Reflect(engine::Reflector& r) {
    r("GlobalSounds", _globalSounds)("mixerGroupMusic", _mixerGroupMusic)("mixerGroupSoundEffects",
                                                                          _mixerGroupSoundEffects)(
        "mixerGroupMenuSoundEffects", _mixerGroupMenuSoundEffects)("defaultAudioSource", _defaultAudioSource)(
        "default2DAudioSource", _default2DAudioSource);
}

void AudioSystem::Awake() {
    AudioSystem* registered = _instance.get();
    // The first system to wake stays registered. A later one destroys its own object and returns
    // before it makes sources or collects settings.
    if (registered && registered != this) {
        log.Error("AudioSystem object exists in scene {}. Please do not store them in scenes.",
                  sceneObject()->scene().name());
        engine::Destroy(sceneObject());
        return;
    }
    _instance.Reset(this);
    // Templates missing from the scene data are added here, before the search below, so they are
    // found there like the others.
    if (!_defaultAudioSource) _defaultAudioSource.Reset(sceneObject()->AddComponent<engine::AudioSource>());
    if (!_default2DAudioSource)
        _default2DAudioSource.Reset(sceneObject()->AddComponent<engine::AudioSource>());

    // Every template source below (active objects, hierarchy order) binds the clip settings
    // beside it.
    for (engine::AudioSource* source : sceneObject()->GetComponentsInChildren<engine::AudioSource>()) {
        source->set_playOnAwake(false);
        for (ClipSettings* settings : source->sceneObject()->GetComponents<ClipSettings>()) {
            _clipSettings.emplace_back(settings);
            settings->Init(source);
        }
    }
}

void AudioSystem::OnDestroy() {
    // Only the registered system clears the reference; the end of a duplicate leaves the first one
    // in place.
    if (_instance.get() == this) _instance.Reset();
}

AudioSystem::FoundSettings AudioSystem::FindClipSettings(
    const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!clip) return {};
    // The name is hashed once and compared with each settings component in the order collected.
    // The first match wins, and components destroyed since then are skipped.
    const std::uint32_t hash = ClipSettings::HashOf(clip->name());
    for (const auto& ref : _clipSettings) {
        ClipSettings* settings = ref.get();
        if (!settings) continue;
        int index = settings->IndexOf(hash);
        if (index >= 0) return {settings, index};
    }
    return {};
}

AudioSystem::AudioSourceClips& AudioSystem::PoolOf(engine::AudioSource& audioTemplate) {
    auto [it, made] = _clipAudioSources.try_emplace(audioTemplate.GetInstanceID());
    // The pool's root object is made on first use, and made again if it has been destroyed since,
    // so callers can rely on it being there.
    if (made || !it->second.root) {
        auto* root = engine::SceneObject::Create(audioTemplate.sceneObject()->name(), &transform());
        it->second.root.Reset(root);
    }
    return it->second;
}

// Returns a source that is set up but not started, or null if the clip's limits refuse it or there
// is no template. The clip must not be null, since its length is read below; the play methods
// check that first.
engine::AudioSource* AudioSystem::AllocatePlaybackComponent(engine::AudioSource* audioTemplate,
                                                            const std::shared_ptr<engine::AudioClip>& clip) {
    const float now = engine::Time::time();
    FoundSettings found = FindClipSettings(clip);
    ClipSettings::AudioClipData* settings =
        found.owner ? &found.owner->settings()[static_cast<std::size_t>(found.index)] : nullptr;
    if (settings) {
        // With a maxActive of 2, a third sound is refused until one of the two is given back; 0
        // means no limit.
        if (settings->maxActive > 0 && settings->curActive >= settings->maxActive) return nullptr;
        // With a minInterval of 0.1 and a last play at 5.0, requests before 5.1 are refused. This
        // is game time, so the wait stands still with it.
        if (settings->minInterval > 0 && now < settings->lastPlayTime + settings->minInterval) return nullptr;
        // The clip's own source replaces the caller's template, and with it the pool that is used.
        if (engine::AudioSource* own = settings->audioSource.get()) audioTemplate = own;
    }
    if (!audioTemplate) return nullptr;

    AudioSourceClips& pool = PoolOf(*audioTemplate);
    engine::AudioSource* source = nullptr;
    // Sources destroyed while they waited come back as null and are dropped, until a live one is
    // found or the list is empty.
    while (!source && !pool.freeList.empty()) {
        source = pool.freeList.front().get();
        pool.freeList.pop_front();
    }
    if (!source) {
        auto* object =
            engine::SceneObject::Create(audioTemplate->sceneObject()->name(), &pool.root->transform());
        source = object->AddComponent<engine::AudioSource>();
        // The template is copied only when a source is made. A reused one keeps those settings, so
        // what a play or fade changes, such as loop, volume and pitch, is set again below.
        source->CopySettingsFrom(*audioTemplate);
        source->set_playOnAwake(false);
    }
    source->sceneObject()->SetActive(true);

    if (settings) {
        source->set_loop(settings->loop);
        // The two volumes multiply: 0.5 in the settings and 0.8 on the template give 0.4.
        source->set_volume(settings->volume * audioTemplate->volume());
    } else {
        source->set_loop(false);
        source->set_volume(audioTemplate->volume());
    }
    if (!source->outputAudioMixerGroup()) source->set_outputAudioMixerGroup(_mixerGroupSoundEffects);
    source->set_pitch(1);
    source->set_clip(clip);

    AudioSourceState state;
    // The time when the clip should have ended, plus padding: a clip of 2 s started at 10 gives 12
    // and the padding.
    state.killTime = now + clip->length() + SFX_KILL_TIME_PADDING;
    state.audioSource.Reset(source);
    if (settings) {
        // Owner and index are kept in the entry so that GiveBackCount can later lower the same
        // counter that is raised here.
        state.settingsOwner.Reset(found.owner);
        state.settingsIndex = found.index;
        settings->curActive += 1;
        settings->lastPlayTime = now;
    }
    pool.usedList.push_back(std::move(state));
    return source;
}

engine::AudioSource* AudioSystem::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip) {
    if (_isMuteNewSounds || !clip) return nullptr;
    engine::AudioSource* source = AllocatePlaybackComponent(_default2DAudioSource.get(), clip);
    if (!source) return nullptr;
    // Overrides a loop flag from the clip's settings, so that the sound ends and LateUpdate can
    // take the source back.
    source->set_loop(false);
    source->Play();
    return source;
}

engine::AudioSource* AudioSystem::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip,
                                          engine::Vector3 position) {
    if (_isMuteNewSounds || !clip) return nullptr;
    engine::AudioSource* source = AllocatePlaybackComponent(_defaultAudioSource.get(), clip);
    if (!source) return nullptr;
    // Set before Play, because a reused source still stands where its last sound was.
    source->transform().set_position(position);
    source->set_loop(false);
    source->Play();
    return source;
}

engine::AudioSource* AudioSystem::PlaySFXMonitored(const std::shared_ptr<engine::AudioClip>& clip,
                                                   engine::Vector3 position, engine::AudioSource* source) {
    // Meant to be called repeatedly with the source it returned: the first call starts a loop, and
    // later ones only move it. While new sounds are muted, the caller gets its source back
    // unchanged.
    if (_isMuteNewSounds || !clip) return source;
    if (!source) {
        source = AllocatePlaybackComponent(_defaultAudioSource.get(), clip);
        if (source) {
            source->set_loop(true);
            if (!source->isPlaying()) source->Play();
        }
    }
    if (source) source->transform().set_position(position);
    return source;
}

void AudioSystem::StopSFX(engine::AudioSource* source) {
    if (!source) return;
    if (!source->loop()) {
        // The entry stays in the used list, and still counts as active, until LateUpdate finds it
        // due.
        source->Stop();
        source->set_loop(false);
        return;
    }
    // A loop is faded, not cut. A fadeDec of 4 lowers the volume by 4 per real second, so a sound
    // at full volume is gone after 0.25 s.
    for (auto& [id, pool] : _clipAudioSources)
        for (AudioSourceState& state : pool.usedList)
            if (state.audioSource.get() == source) state.fadeDec = 4;
}

engine::AudioSource* AudioSystem::IsPlayingSFX(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return nullptr;
    FoundSettings found = FindClipSettings(clip);
    // The template is chosen as for a sound with a position, and only that template's pool is
    // searched.
    engine::AudioSource* audioTemplate = _defaultAudioSource.get();
    if (found.owner) {
        if (engine::AudioSource* own =
                found.owner->settings()[static_cast<std::size_t>(found.index)].audioSource.get())
            audioTemplate = own;
    }
    if (!audioTemplate) return nullptr;
    auto it = _clipAudioSources.find(audioTemplate->GetInstanceID());
    if (it == _clipAudioSources.end()) return nullptr;
    for (const AudioSourceState& state : it->second.usedList) {
        engine::AudioSource* source = state.audioSource.get();
        if (source && source->clip() == clip && source->isPlaying()) return source;
    }
    return nullptr;
}

void AudioSystem::GiveBackCount(const AudioSourceState& state) {
    ClipSettings* owner = state.settingsOwner.get();
    // The settings may have been destroyed before the sound ended, and a sound without settings
    // has nothing to give back.
    if (!owner || state.settingsIndex < 0) return;
    auto& entries = owner->settings();
    if (static_cast<std::size_t>(state.settingsIndex) < entries.size())
        entries[static_cast<std::size_t>(state.settingsIndex)].curActive -= 1;
}

void AudioSystem::TakeBack(AudioSourceClips& pool, std::size_t index) {
    // The entry is moved out first, because the removal puts the last entry in its place. The
    // source must still exist; LateUpdate checks that before it calls.
    AudioSourceState state = std::move(pool.usedList[index]);
    Extensions::RemoveAtSwapBack(pool.usedList, index);
    GiveBackCount(state);
    engine::AudioSource* source = state.audioSource.get();
    // Added at the back while allocation takes from the front, so the source that has rested
    // longest is used first.
    pool.freeList.push_back(state.audioSource);
    source->set_pitch(1);
    source->Stop();
    source->sceneObject()->SetActive(false);
}

void AudioSystem::LateUpdate() {
    const float now = engine::Time::time();
    // Fades use real time and end times use game time, so a fade still finishes while the game is
    // paused.
    const float realDelta = engine::Time::unscaledDeltaTime();
    // Time stands still only at a time scale of exactly 0: a pause's 1e-8 still moves it.
    const bool timeStandsStill = engine::Time::deltaTime() < std::numeric_limits<float>::denorm_min();
    for (auto& [id, pool] : _clipAudioSources) {
        std::vector<AudioSourceState>& used = pool.usedList;
        std::size_t i = 0;
        // The index moves on only when an entry is kept. After a removal the same index holds the
        // former last entry, which must be looked at too.
        while (i < used.size()) {
            AudioSourceState& state = used[i];
            engine::AudioSource* source = state.audioSource.get();
            if (!source) {
                // A source destroyed from outside cannot go back to the free list, but its active
                // count must still be returned, or the clip's limit would stay partly used up.
                GiveBackCount(state);
                Extensions::RemoveAtSwapBack(used, i);
                continue;
            }
            const bool playing = source->isPlaying();
            const bool seen = state.hasTriggered || playing;
            if (state.fadeDec > 0) {
                // At a fadeDec of 4 and a frame of 0.05 s the volume falls by 0.2; once it reaches
                // 0 the source is taken back.
                const float volume = source->volume() - realDelta * state.fadeDec;
                if (volume <= 0) {
                    TakeBack(pool, i);
                    continue;
                }
                source->set_volume(volume);
            }
            if (!source->loop() && !playing) {
                // A sound seen playing is due as soon as its end time has passed. One that was
                // never seen playing gets SFX_KILL_TIME_STALE longer, in case it has yet to start.
                const bool due = seen ? state.killTime <= now : state.killTime <= now - SFX_KILL_TIME_STALE;
                if (due) {
                    TakeBack(pool, i);
                    continue;
                }
            }
            state.hasTriggered = seen;
            // Loops are muted while time stands still and heard again when it moves, without being
            // stopped.
            if (source->loop()) source->set_mute(timeStandsStill);
            ++i;
        }
    }
}

int AudioSystem::usedCount() const {
    int count = 0;
    for (const auto& [id, pool] : _clipAudioSources) count += static_cast<int>(pool.usedList.size());
    return count;
}

// Counts list entries, so a source destroyed while free is still included until an allocation
// drops it.
int AudioSystem::freeCount() const {
    int count = 0;
    for (const auto& [id, pool] : _clipAudioSources) count += static_cast<int>(pool.freeList.size());
    return count;
}

}  // namespace morvella::Tolvane
