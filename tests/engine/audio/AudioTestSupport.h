#pragma once
// Shared by the audio tests: a harness whose audio module is the loopback device, test tones,
// and measures of rendered samples.

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella::testing {

class LoopbackAudio {
public:
    LoopbackAudio()
        : module(static_cast<engine::AudioModule*>(harness.engine().AddOwnedModule(
              std::make_unique<engine::AudioModule>(engine::AudioModule::Output::Loopback)))) {}

    /// Frames for `seconds` at the output rate.
    int Frames(double seconds) const { return static_cast<int>(std::lround(seconds * module->frequency())); }
    std::vector<float> Render(double seconds) { return module->Render(Frames(seconds)); }

    /// A source on a new object at `position`.
    engine::AudioSource* Source(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position = {}) {
        auto* object = engine::SceneObject::Create("Source");
        object->transform().set_position(position);
        auto* source = object->AddComponent<engine::AudioSource>();
        source->set_clip(std::move(clip));
        return source;
    }

    Harness harness;
    engine::AudioModule* module;
};

/// A sine tone of amplitude 0.5.
inline std::shared_ptr<engine::AudioClip> Tone(float hertz, float seconds, int frequency = 48000) {
    std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(frequency)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(
                                std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / frequency));
    return engine::AudioClip::Create("Tone", samples, 1, frequency);
}

enum class Channel { Left = 0, Right = 1, Both = 2 };

/// Root mean square of interleaved stereo samples.
inline double Rms(std::span<const float> stereo, Channel channel = Channel::Both) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < stereo.size(); ++i) {
        if (channel != Channel::Both && i % 2 != static_cast<size_t>(channel)) continue;
        sum += static_cast<double>(stereo[i]) * stereo[i];
        ++count;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

/// Dominant frequency of the left channel, from its rising zero crossings.
inline double MeasuredHertz(std::span<const float> stereo, int frequency) {
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 2; i + 1 < stereo.size(); i += 2) {
        if (stereo[i - 2] < 0 && stereo[i] >= 0) {
            if (crossings == 0) first = i / 2;
            last = i / 2;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return static_cast<double>(crossings - 1) * frequency / static_cast<double>(last - first);
}

/// The last `seconds` of a rendering.
inline std::span<const float> Tail(const std::vector<float>& stereo, double seconds, int frequency) {
    size_t n = std::min(stereo.size(), static_cast<size_t>(seconds * frequency) * 2);
    return std::span<const float>(stereo).last(n);
}

}  // namespace morvella::testing
