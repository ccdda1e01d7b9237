/*
 * Brings the list of sources to the configured number at start, keeping those already assigned,
 * and then hands out idle ones on request.
 */
#include "audio/AudioSourceProvider.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AudioSourceProvider);

void AudioSourceProvider::Reflect(engine::Reflector& r) {
    r("_sourceNum", _sourceNum)("_mixerGroup", _mixerGroup)("_loop", _loop)("_audioSources", _audioSources);
}

void AudioSourceProvider::Start() {
    // A negative number counts as 0, which removes all sources.
    const auto count = static_cast<std::size_t>(std::max(0, _sourceNum));
    for (std::size_t i = count; i < _audioSources.size(); ++i)
        if (engine::AudioSource* extra = _audioSources[i].get()) {
            extra->Stop();  // silent now, freed at the end of the frame
            engine::Destroy(extra);
        }
    // Resizing also lengthens a short list; the new slots are empty and get a source in the loop
    // below.
    _audioSources.resize(count);
    for (auto& slot : _audioSources) {
        if (!slot) slot.Reset(sceneObject()->AddComponent<engine::AudioSource>());
        slot->set_outputAudioMixerGroup(_mixerGroup);
        slot->set_loop(_loop);
    }
}

engine::AudioSource* AudioSourceProvider::GetFree() {
    // Nothing is reserved: two calls with no playback started between them return the same source.
    for (const auto& slot : _audioSources)
        if (engine::AudioSource* source = slot.get(); source && !source->isPlaying()) return source;
    return nullptr;
}

}  // namespace morvella
