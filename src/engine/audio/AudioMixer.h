#pragma once
// The mixer: a tree of groups under a master group, and float parameters exposed by name
// that set a group's volume (in decibels) or pitch (a factor). A settings asset:
//
//   { "type": "AudioMixer",
//     "groups":  [ {"name": "Master"}, {"name": "SE", "parent": "Master"},
//                  {"name": "BGM", "parent": "Master", "volume": -3} ],
//     "exposed": [ {"name": "SEVolume", "group": "SE"},
//                  {"name": "SEPitch", "group": "SE", "property": "pitch"} ] }
//
// The first group is the master; a group without a parent goes under it. A parameter change
// reaches playing sources at once.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/scene/Asset.h"

namespace engine {

class AudioMixer final : public Asset, public std::enable_shared_from_this<AudioMixer> {
public:
    /// Volumes are clamped to [kMinDecibels, kMaxDecibels]; kMinDecibels is silence.
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.0f;

    /// 20 log10(linear), clamped to [-80, 0] (the game's volume setters).
    static float LinearToDecibels(float linear);
    /// 10^(dB / 20); 0 at -80 dB and below.
    static float DecibelsToLinear(float decibels);

    /// Sets an exposed parameter (clamped to its range); false (and a log line) for an unknown name.
    bool SetFloat(std::string_view name, float value);
    /// The current value of an exposed parameter; false for an unknown name.
    bool GetFloat(std::string_view name, float& value) const;
    std::vector<std::string> exposedParameters() const;

    const std::shared_ptr<AudioMixerGroup>& master() const { return _groups.front(); }
    /// The group of that name, or nullptr. The pointer keeps the group (and its parents) alive.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return _groups; }

    AudioMixer();
    void Reflect(Reflector& r) override;
    void Read(const nlohmann::json& json, ReadContext& context) override;

private:
    enum class Property { Volume, Pitch };
    struct GroupDef {
        std::string name;
        std::string parent;
        float volume = 0;
        float pitch = 1;
        void Reflect(Reflector& r) { r("name", name)("parent", parent)("volume", volume)("pitch", pitch); }
    };
    struct ExposedDef {
        std::string name;
        std::string group;
        std::string property = "volume";
        void Reflect(Reflector& r) { r("name", name)("group", group)("property", property); }
    };
    struct Exposed {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
        Property property;
    };

    void Build(ReadContext* context);
    const Exposed* FindExposed(std::string_view name) const;

    std::vector<GroupDef> _groupDefs;
    std::vector<ExposedDef> _exposedDefs;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
    std::vector<Exposed> _exposed;
};

}  // namespace engine
