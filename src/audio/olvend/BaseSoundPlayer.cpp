/*
 * Supplies sound players whose play, stop and pause calls do nothing, so callers can use a
 * registered player without any sound being made. Awake registers the object in both classes, and
 * SetUpSources fills the effects and music lists with free sources.
 */
#include "audio/olvend/BaseSoundPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseSoundPlayer);
MV_REGISTER_COMPONENT(DefaultSoundPlayer);

void BaseSoundPlayer::Awake() {
    Register(this);
}

void BaseSoundPlayer::PlaySE(const std::shared_ptr<engine::AudioClip>&) {}

// No source is taken, and -1 can't be mistaken for an index into a source list.
int BaseSoundPlayer::PlayBGM(const std::shared_ptr<engine::AudioClip>&) {
    return -1;
}

void BaseSoundPlayer::StopBGM(int) {}
void BaseSoundPlayer::PauseBGM(int) {}
void BaseSoundPlayer::UnPauseBGM(int) {}

void DefaultSoundPlayer::Awake() {
    Register(this);
}

void DefaultSoundPlayer::PlaySE(const std::shared_ptr<engine::AudioClip>&) {}

void DefaultSoundPlayer::SetUpSources() {
    auto add = [this](std::vector<WrappedAudioSource>& list, int count) {
        for (int i = 0; i < count; ++i) {
            auto* source = sceneObject()->AddComponent<engine::AudioSource>();
            // Turned off so that a new source doesn't start by itself while its entry is marked
            // Free.
            source->set_playOnAwake(false);
            list.push_back({AudioSourceState::Free, engine::Ref<engine::AudioSource>(source)});
        }
    };
    add(_seSources, SE_SOURCES);
    add(_bgmSources, BGM_SOURCES);
}

}  // namespace morvella
