/*
 * Plays effects and music on two pools of sources and keeps its own record of which are taken,
 * rather than asking the sources. Awake sets the mixer volumes and builds the pools. PlaySE and
 * PlayBGM both go through Play, which claims the first free entry of their pool and returns its
 * index. Update adds up the time since each claim and frees the entry when its time is over.
 */
#include "audio/olvend/SoundPlayer.h"

#include <algorithm>
#include <cstdint>

#include "audio/olvend/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(SoundPlayerSettings);
MV_REGISTER_COMPONENT(SoundPlayer);

void SoundPlayerSettings::Reflect(engine::Reflector& r) {
    r("master", master)("se", se)("bgm", bgm);
}

void SoundPlayer::Reflect(engine::Reflector& r) {
    r("mixer", _mixer)("settings", _settings);
}

void SoundPlayer::Awake() {
    std::shared_ptr<engine::AudioMixerGroup> seGroup, bgmGroup;
    if (_mixer) {
        seGroup = _mixer->FindGroup(SE_GROUP);
        bgmGroup = _mixer->FindGroup(BGM_GROUP);
        // Volumes are written only when both mixer and settings are present, and just once, so
        // later changes to the settings do not reach the mixer from here.
        if (_settings) {
            // The same decibel rule as the older sound manager.
            using Olvend::SoundManager::SoundManager;
            _mixer->SetFloat(MIXER_MASTER_VOLUME, SoundManager::ToDecibel(_settings->master));
            _mixer->SetFloat(MIXER_SE_VOLUME, SoundManager::ToDecibel(_settings->se));
            _mixer->SetFloat(MIXER_BGM_VOLUME, SoundManager::ToDecibel(_settings->bgm));
        }
    }
    // Comes after the group lookup because each source is routed as it is made; with no mixer the
    // group is null.
    AddSources(_seStates, SE_SOURCES, seGroup);
    AddSources(_bgmStates, BGM_SOURCES, bgmGroup);
}

void SoundPlayer::AddSources(std::vector<AudioSourceState>& states, int count,
                             const std::shared_ptr<engine::AudioMixerGroup>& group) {
    for (int i = 0; i < count; ++i) {
        auto* source = sceneObject()->AddComponent<engine::AudioSource>();
        source->set_playOnAwake(false);
        source->set_outputAudioMixerGroup(group);
        states.push_back({engine::Ref<engine::AudioSource>(source), 0, 0, false});
    }
}

void SoundPlayer::Update() {
    // Unscaled time keeps the count in real seconds when the game's time is slowed or stopped.
    const float dt = engine::Time::unscaledDeltaTime();
    for (auto* states : {&_seStates, &_bgmStates})
        for (AudioSourceState& state : *states) {
            if (!state.isPlaying) continue;
            engine::AudioSource* source = state.target.get();
            state.elapsed += dt;
            const float length = source && source->clip() ? source->clip()->length() : 0;
            // An entry whose source is gone is released at once, and a source without a clip
            // counts as length 0. A 2 second clip started with a delay of 0.5 holds its entry
            // until 2.5 seconds have passed.
            if (!source || state.elapsed >= state.delay + length) state.isPlaying = false;
        }
}

int SoundPlayer::Play(std::vector<AudioSourceState>& states, const std::shared_ptr<engine::AudioClip>& clip,
                      float delay, const std::optional<AudioSourceParameters>& parameters) {
    if (!clip) return -1;
    for (size_t i = 0; i < states.size(); ++i) {
        AudioSourceState& state = states[i];
        engine::AudioSource* source = state.target.get();
        // Entries whose source was destroyed are passed over, so a returned index always names a
        // live source.
        if (state.isPlaying || !source) continue;
        // Without parameters the source keeps the volume, pitch and loop flag of its previous use.
        if (parameters) {
            source->set_volume(parameters->Volume);
            source->set_pitch(parameters->Pitch);
            source->set_loop(parameters->Loop);
        }
        source->set_clip(clip);
        // Clamped before both uses, so the start given to the source and the delay Update counts
        // with agree.
        delay = std::max(0.0f, delay);
        source->PlayDelayed(static_cast<std::int64_t>(delay * static_cast<float>(clip->frequency())));
        state.elapsed = 0;
        state.delay = delay;
        state.isPlaying = true;
        return static_cast<int>(i);
    }
    // Each entry is taken or has lost its source; the request is dropped and running sounds are
    // left alone.
    return -1;
}

int SoundPlayer::PlaySE(const std::shared_ptr<engine::AudioClip>& clip, float delay,
                        std::optional<AudioSourceParameters> parameters) {
    return Play(_seStates, clip, delay, parameters);
}

int SoundPlayer::PlayBGM(const std::shared_ptr<engine::AudioClip>& clip, float delay,
                         std::optional<AudioSourceParameters> parameters) {
    return Play(_bgmStates, clip, delay, parameters);
}

}  // namespace morvella
