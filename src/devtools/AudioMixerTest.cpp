/*
 * Turns a control value into decibels and writes it to the named mixer parameter, or does nothing
 * without a mixer.
 */
#include "devtools/AudioMixerTest.h"

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AudioMixerTest);
MV_REGISTER_METHOD(AudioMixerTest, ChangeVolume);

void AudioMixerTest::Reflect(engine::Reflector& r) {
    r("_mixer", _mixer)("_exposed", _exposed);
}

float AudioMixerTest::VolumeDecibels(float v) {
    // 0.5 gives -80 + 40 = -40 dB; 2 counts as 1 and gives 0 dB.
    return -80.0f + 80.0f * engine::Mathf::Clamp01(v);
}

void AudioMixerTest::ChangeVolume(float v) {
    if (_mixer) _mixer->SetFloat(_exposed, VolumeDecibels(v));
}

}  // namespace morvella
