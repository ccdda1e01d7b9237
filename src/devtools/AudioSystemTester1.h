#pragma once
// Development only: a button plays one clip through the pooled sound-effect system, at this
// object's position when `_usePosition` is set, else without one.
//
//   {"type": "AudioSystemTester1", "_clip": "sounds/se/CoinCollect", "_usePosition": false}
//   button: "_onClick": [{"target": "Audio", "method": "PlayAudio"}]

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace morvella {

class AudioSystemTester1 : public engine::Component {
public:
    void PlayAudio() { Play(); }
    /// The source that plays it, or null (no sound system, no clip, or the clip's limit).
    engine::AudioSource* Play();
    void Reflect(engine::Reflector& r) override;

private:
    std::shared_ptr<engine::AudioClip> _clip;
    bool _usePosition = false;
};

}  // namespace morvella
