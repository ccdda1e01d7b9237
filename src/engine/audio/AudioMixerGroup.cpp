/*
 * Works out a group's path, gain and pitch by recursion up its parents, and reads and writes group
 * references as text. Nothing is cached, so a change to a parent shows in its children on the next
 * call.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

std::string AudioMixerGroup::path() const {
    return _parent ? _parent->path() + "/" + _name : _name;
}

// Decibels become linear before multiplying: -20 dB under a parent at -20 dB gives 0.1 times 0.1,
// or 0.01. One silent parent silences everything below it.
float AudioMixerGroup::gain() const {
    float gain = AudioMixer::DecibelsToLinear(_volumeDecibels);
    return _parent ? gain * _parent->gain() : gain;
}

float AudioMixerGroup::effectivePitch() const {
    return _parent ? _pitch * _parent->effectivePitch() : _pitch;
}

void FieldIO<std::shared_ptr<AudioMixerGroup>, void>::Read(const nlohmann::json& j,
                                                           std::shared_ptr<AudioMixerGroup>& field,
                                                           ReadContext& context) {
    if (j.is_null()) {
        field.reset();
        return;
    }
    if (!j.is_string()) throw std::runtime_error("expected \"<mixer path>:<group>\"");
    std::string text = j.get<std::string>();
    if (text.empty()) {
        field.reset();
        return;
    }
    // The last colon splits the text, so a mixer path may contain colons but a group name may not.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        throw std::runtime_error("expected \"<mixer path>:<group>\", got '" + text + "'");
    std::shared_ptr<AudioMixer> mixer = Assets::Get<AudioMixer>(text.substr(0, colon));
    field = mixer ? mixer->FindGroup(text.substr(colon + 1)) : nullptr;
    if (!field) context.Error("no mixer group '" + text + "'");
}

void FieldIO<std::shared_ptr<AudioMixerGroup>, void>::Write(nlohmann::json& j,
                                                            const std::shared_ptr<AudioMixerGroup>& field) {
    // A group whose mixer is gone or has no asset path cannot be named in text, so it is written
    // as null.
    std::shared_ptr<AudioMixer> mixer = field ? field->mixer() : nullptr;
    if (mixer && !mixer->assetPath().empty())
        j = mixer->assetPath() + ":" + field->name();
    else
        j = nullptr;
}

}  // namespace engine
