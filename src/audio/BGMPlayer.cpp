/*
 * Keeps a map from channel names to music sources and sends every call through it. PlayBGM is the
 * only place that adds a binding, taking a source from the provider; stop, pause and volume calls
 * then reach that source through SourceOf and do nothing for a name never played. Entries are
 * never removed here. The timed SetVolume is a routine that drives the plain one frame by frame.
 */
#include "audio/BGMPlayer.h"

#include <algorithm>

#include "audio/BaseAudioSourceProvider.h"
#include "audio/BaseCommonSoundAssetTable.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BGMPlayer);

void BGMPlayer::Reflect(engine::Reflector& r) {
    r("_sourceProvider", _sourceProvider);
}

// Null has two causes here, a name not in the map or a held reference whose source is gone, so
// callers that must tell them apart also ask IsBound.
engine::AudioSource* BGMPlayer::SourceOf(const std::string& channel) const {
    auto it = _assignSourceDict.find(channel);
    return it == _assignSourceDict.end() ? nullptr : it->second.get();
}

void BGMPlayer::PlayBGM(const std::string& channel, const std::string& key) {
    if (!IsBound(channel)) {
        BaseAudioSourceProvider* provider = _sourceProvider.get();
        engine::AudioSource* free = provider ? provider->GetFree() : nullptr;
        // Leaves the channel unbound when no source is free, so the next PlayBGM on it asks the
        // provider again.
        if (!free) return;
        _assignSourceDict.emplace(channel, free);
    }
    engine::AudioSource* source = SourceOf(channel);
    if (!source) return;
    std::shared_ptr<BaseCommonSoundAssetTable> table;
    if (MVGameSettings* settings = MVGameSettings::main()) table = settings->commonSoundAssetTable();
    source->set_clip(table ? table->GetBGMClip(key) : nullptr);
    source->Play();
}

void BGMPlayer::StopBGM(const std::string& channel) {
    if (engine::AudioSource* source = SourceOf(channel)) source->Stop();
}

void BGMPlayer::StopAll() {
    for (auto& [channel, ref] : _assignSourceDict)
        if (engine::AudioSource* source = ref.get()) source->Stop();
}

void BGMPlayer::PauseAll() {
    for (auto& [channel, ref] : _assignSourceDict)
        if (engine::AudioSource* source = ref.get(); source && source->isPlaying()) source->Pause();
}

void BGMPlayer::UnPauseAll() {
    for (auto& [channel, ref] : _assignSourceDict)
        if (engine::AudioSource* source = ref.get(); source && !source->isPlaying()) source->UnPause();
}

void BGMPlayer::SetVolume(const std::string& channel, float volume) {
    if (engine::AudioSource* source = SourceOf(channel)) source->set_volume(std::clamp(volume, 0.0f, 1.0f));
}

engine::Routine BGMPlayer::SetVolume(const std::string& channelIn, float volume, float time,
                                     bool stopOnFinish) {
    // Copies: what the caller passed need not outlive the first wait.
    const std::string channel = channelIn;
    // The routine runs on the caller's component; the player is held weakly.
    engine::Ref<BGMPlayer> self(this);
    engine::AudioSource* first = SourceOf(channel);
    if (!IsBound(channel) || !first) co_return;
    // Read once before the loop: each step blends from this fixed start, so the fade is linear.
    // From 1 to 0 over 2 seconds, an elapsed 0.5 gives 0.75.
    const float start = first->volume();
    float elapsed = 0;
    while (true) {
        // Looked up again after each wait, since the player may have been destroyed in between.
        BGMPlayer* player = self.get();
        if (!player) co_return;
        // Tested before the division below, so a time of 0 never reaches it; such a call leaves
        // the volume as it was.
        if (elapsed >= time) {
            if (stopOnFinish) player->StopBGM(channel);
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        player->SetVolume(channel, start + (volume - start) * std::min(elapsed / time, 1.0f));
        co_await engine::NextFrame();
    }
}

}  // namespace morvella
