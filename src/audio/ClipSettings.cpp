/*
 * Holds the authored clip entries and a lookup from name hash to entry index. Init must run after
 * the entries are filled or changed, because only it rebuilds the lookup that Find and IndexOf
 * read.
 */
#include "audio/ClipSettings.h"

#include "engine/audio/Audio.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Tolvane {

MV_REGISTER_COMPONENT(ClipSettings);

void ClipSettings::AudioClipData::Init() {
    clip.reset();
    volume = 1;
    loop = false;
    minInterval = 0;
    audioSource.Reset();
    curActive = 0;
    lastPlayTime = 0;
}

// The source, active count and last play time are left out, being run-time state that Init sets.
void ClipSettings::AudioClipData::Reflect(engine::Reflector& r) {
    r("clip", clip)("volume", volume)("loop", loop)("maxActive", maxActive, {0, 64})("minInterval",
                                                                                     minInterval, {0, 60});
}

void ClipSettings::Init(engine::AudioSource* source) {
    _map.clear();
    for (std::size_t i = 0; i < _settings.size(); ++i) {
        AudioClipData& entry = _settings[i];
        // Skipped entries still keep their place in the list, so the stored index matches
        // settings() directly.
        if (!entry.clip) continue;
        entry.audioSource.Reset(source);
        entry.curActive = 0;
        entry.lastPlayTime = 0;
        _map[HashOf(entry.clip->name())] = i;  // a later entry of the same name replaces it
    }
}

// The pointer leads into the entry vector, so it must not be kept across a change to the list.
ClipSettings::AudioClipData* ClipSettings::Find(std::uint32_t nameHash) {
    int index = IndexOf(nameHash);
    return index >= 0 ? &_settings[static_cast<std::size_t>(index)] : nullptr;
}

int ClipSettings::IndexOf(std::uint32_t nameHash) const {
    auto it = _map.find(nameHash);
    return it == _map.end() ? -1 : static_cast<int>(it->second);
}

void ClipSettings::Reset() {
    _settings.clear();
    _map.clear();
}

std::uint32_t ClipSettings::HashOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    // Read as unsigned so that a byte above 127 changes only the low eight bits in the XOR; the
    // multiplication wraps at 32 bits by design.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

void ClipSettings::Reflect(engine::Reflector& r) {
    r("m_settings", _settings);
}

}  // namespace morvella::Tolvane
