#pragma once
// The small fixed set of music sources, all on this object and routed to the music group.
// A source that is not playing (stopped or paused) counts as free.

#include <memory>
#include <vector>

#include "audio/BaseAudioSourceProvider.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioMixerGroup;
}

namespace morvella {

class AudioSourceProvider : public BaseAudioSourceProvider {
public:
    /// The first source, in order, that is not playing; null when all play.
    engine::AudioSource* GetFree() override;
    const std::vector<engine::Ref<engine::AudioSource>>& audioSources() const { return _audioSources; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    int _sourceNum = 4;
    std::shared_ptr<engine::AudioMixerGroup> _mixerGroup;
    bool _loop = false;
    std::vector<engine::Ref<engine::AudioSource>> _audioSources;
};

}  // namespace morvella
