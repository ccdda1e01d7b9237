#pragma once
// Development only: sets one exposed mixer parameter from a 0..1 control, linear in decibels
// (−80 dB at 0, 0 dB at 1), not through the game's logarithmic volume.
//
//   {"type": "AudioMixerTest", "_mixer": "settings/audio/DemoMixer", "_exposed": "DemoVolume"}
//   button: "_onClick": [{"target": "Mixer", "method": "ChangeVolume", "argument": 0.5}]

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace morvella {

class AudioMixerTest : public engine::Component {
public:
    /// −80 + 80 × v decibels, v clamped to [0, 1].
    static float VolumeDecibels(float v);
    void ChangeVolume(float v);

    const std::shared_ptr<engine::AudioMixer>& mixer() const { return _mixer; }
    void Reflect(engine::Reflector& r) override;

private:
    std::shared_ptr<engine::AudioMixer> _mixer;
    std::string _exposed;
};

}  // namespace morvella
