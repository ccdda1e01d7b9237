#pragma once
// One group of a mixer (Master, SE, BGM...): a volume in decibels and a pitch factor, applied
// to every source routed to it and to every group below it. A source's gain is its own volume
// times the linear gains of its group and all the group's parents; its pitch likewise.
// Groups are changed through the mixer's exposed parameters.

#include <memory>
#include <string>

#include "engine/scene/ReflectIO.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return _name; }
    /// "Master/SE".
    std::string path() const;
    /// nullptr for the master group.
    const std::shared_ptr<AudioMixerGroup>& parent() const { return _parent; }
    /// The mixer it belongs to, while that mixer lives.
    std::shared_ptr<AudioMixer> mixer() const { return _mixer.lock(); }

    /// This group's own volume, in decibels; -80 dB and below is silence.
    float volumeDecibels() const { return _volumeDecibels; }
    /// This group's own pitch factor.
    float pitch() const { return _pitch; }
    /// Linear gain of this group and its parents together.
    float gain() const;
    /// Pitch factor of this group and its parents together.
    float effectivePitch() const;

private:
    friend class AudioMixer;
    std::string _name;
    std::shared_ptr<AudioMixerGroup> _parent;
    std::weak_ptr<AudioMixer> _mixer;
    float _volumeDecibels = 0;
    float _pitch = 1;
};

// Group fields: "<mixer asset path>:<group name>", e.g. "audio/GameMixer:SE".
template <>
struct FieldIO<std::shared_ptr<AudioMixerGroup>, void> {
    static void Read(const nlohmann::json& j, std::shared_ptr<AudioMixerGroup>& field, ReadContext& context);
    static void Write(nlohmann::json& j, const std::shared_ptr<AudioMixerGroup>& field);
};

}  // namespace engine
