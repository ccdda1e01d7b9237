/*
 * Turns group and parameter definitions into groups linked by parent pointers and a list of named
 * parameters. Read fills the definitions and Build derives the rest from them; the constructor
 * also builds, so master() has a group to return even before a Read. SetFloat changes a group in
 * place and then refreshes the audio module. Faulty definitions are reported and skipped, or put
 * under the master, without stopping the load.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {
const Logger log{"audio"};
}  // namespace

MV_REGISTER_ASSET(AudioMixer);

float AudioMixer::LinearToDecibels(float linear) {
    // Written as a negated test so that NaN falls to silence along with zero and negative values.
    // Otherwise 0.5 gives about -6 dB, and 2 is held at 0 dB.
    if (!(linear > 0)) return kMinDecibels;
    return std::clamp(20.0f * std::log10(linear), kMinDecibels, 0.0f);
}

float AudioMixer::DecibelsToLinear(float decibels) {
    // The floor is true silence: -80 gives 0, not 0.0001. Above it, -20 gives 0.1, and 40 is held
    // to 20 dB, a factor of 10.
    if (!(decibels > kMinDecibels)) return 0;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

AudioMixer::AudioMixer() {
    Build(nullptr);
}

void AudioMixer::Reflect(Reflector& r) {
    r("groups", _groupDefs)("exposed", _exposedDefs);
}

void AudioMixer::Read(const nlohmann::json& json, ReadContext& context) {
    ReadFields(json, *this, context);
    // Rebuilding makes new group objects. A group pointer taken before this keeps its old group
    // alive, but SetFloat no longer reaches that one.
    Build(&context);
}

void AudioMixer::Build(ReadContext* context) {
    // The constructor passes no context, so nothing is reported then.
    auto error = [context](const std::string& message) {
        if (context) context->Error(message);
    };
    _groups.clear();
    _exposed.clear();
    // Empty while the constructor runs, since no shared_ptr owns the mixer yet. A Build from Read
    // on a shared mixer gives the groups their link back.
    std::weak_ptr<AudioMixer> self = weak_from_this();
    auto add = [&](const GroupDef& def, std::shared_ptr<AudioMixerGroup> parent) {
        auto group = std::make_shared<AudioMixerGroup>();
        group->_name = def.name;
        group->_parent = std::move(parent);
        group->_mixer = self;
        group->_volumeDecibels = std::clamp(def.volume, kMinDecibels, kMaxDecibels);
        group->_pitch = std::clamp(def.pitch, kMinPitch, kMaxPitch);
        _groups.push_back(std::move(group));
    };

    if (_groupDefs.empty()) {
        add(GroupDef{"Master", "", 0, 1}, nullptr);
    } else {
        // The first definition is the master whatever its name, and its parent field is ignored.
        // It is copied so that the default name does not change the definition.
        GroupDef master = _groupDefs.front();
        if (master.name.empty()) master.name = "Master";
        add(master, nullptr);
    }
    // A parent must come earlier in the list, so the groups always form a tree.
    for (size_t i = 1; i < _groupDefs.size(); ++i) {
        const GroupDef& def = _groupDefs[i];
        // Only groups already added are searched, so of two with the same name the first stays.
        if (def.name.empty() || FindGroup(def.name)) {
            error("groups." + std::to_string(i) + ": the group needs a name of its own ('" + def.name +
                  "'); skipped");
            continue;
        }
        std::shared_ptr<AudioMixerGroup> parent = def.parent.empty() ? master() : FindGroup(def.parent);
        if (!parent) {
            error("groups." + std::to_string(i) + ": parent '" + def.parent + "' is not listed before '" +
                  def.name + "'; put under the master");
            parent = master();
        }
        add(def, std::move(parent));
    }
    // Parameters come after the groups because each is tied to its group by name here; a reference
    // to a skipped group is reported.
    for (size_t i = 0; i < _exposedDefs.size(); ++i) {
        const ExposedDef& def = _exposedDefs[i];
        std::string where = "exposed." + std::to_string(i) + ": ";
        std::shared_ptr<AudioMixerGroup> group = FindGroup(def.group);
        if (def.name.empty() || FindExposed(def.name)) {
            error(where + "the parameter needs a name of its own ('" + def.name + "'); skipped");
        } else if (!group) {
            error(where + "no group '" + def.group + "'; skipped");
        } else if (def.property != "volume" && def.property != "pitch") {
            error(where + "property '" + def.property + "' is neither \"volume\" nor \"pitch\"; skipped");
        } else {
            _exposed.push_back(
                {def.name, group, def.property == "pitch" ? Property::Pitch : Property::Volume});
        }
    }
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
    for (const Exposed& e : _exposed)
        if (e.name == name) return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const Exposed* exposed = FindExposed(name);
    if (!exposed) {
        log.Warning("mixer '{}' has no exposed parameter '{}'", this->name(), name);
        return false;
    }
    // std::clamp would let NaN through into the group, so it is refused here and the old value
    // stays.
    if (std::isnan(value)) return false;
    // Out-of-range values are accepted and clamped: a volume of 30 becomes 20, and -100 becomes
    // -80.
    if (exposed->property == Property::Volume)
        exposed->group->_volumeDecibels = std::clamp(value, kMinDecibels, kMaxDecibels);
    else
        exposed->group->_pitch = std::clamp(value, kMinPitch, kMaxPitch);
    // Without a module there is nothing to refresh, and the group already holds the new value.
    if (AudioModule* module = AudioModule::Find()) module->Refresh();
    return true;
}

// Returns the stored value, so after SetFloat with 30 a volume reads 20. For an unknown name,
// value is left untouched and nothing is logged.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Exposed* exposed = FindExposed(name);
    if (!exposed) return false;
    value = exposed->property == Property::Volume ? exposed->group->_volumeDecibels : exposed->group->_pitch;
    return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> names;
    for (const Exposed& e : _exposed) names.push_back(e.name);
    return names;
}

// Exact match, case included. Build keeps names unique, so at most one group fits.
std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : _groups)
        if (g->name() == name) return g;
    return nullptr;
}

}  // namespace engine
