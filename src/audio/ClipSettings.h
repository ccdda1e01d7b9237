#pragma once
// Per-clip settings beside a template source of the pooled sound effects: a volume, how many
// copies may count as active, and how soon the clip may start again. A clip is matched by
// the hash of its name, so two clips of one name share an entry; a clip with settings always
// plays through the template these settings sit on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace morvella::Tolvane {

class ClipSettings : public engine::Component {
public:
    struct AudioClipData {
        /// Entries without a clip are ignored.
        std::shared_ptr<engine::AudioClip> clip;
        /// Multiplied with the template's volume.
        float volume = 1;
        bool loop = false;
        /// At most this many copies counted as active; 0 or less: no limit.
        int maxActive = 0;
        /// Least game time between two starts, in seconds; 0 or less: none.
        float minInterval = 0;

        /// Run time: the template source these settings sit on.
        engine::Ref<engine::AudioSource> audioSource;
        /// Run time: copies handed out and not yet taken back.
        int curActive = 0;
        /// Run time: game time of the last start.
        float lastPlayTime = 0;

        /// Back to no clip, volume 1, no loop, no interval, nothing counted; keeps maxActive.
        void Init();
        void Reflect(engine::Reflector& r);
    };

    /// Binds every entry with a clip to `source`, clears the counts and rebuilds the lookup.
    void Init(engine::AudioSource* source);
    /// The entry for a clip name's hash (HashOf), or null.
    AudioClipData* Find(std::uint32_t nameHash);
    /// The entry's index in settings(), or -1.
    int IndexOf(std::uint32_t nameHash) const;
    std::vector<AudioClipData>& settings() { return _settings; }
    /// Empties the list.
    void Reset();

    /// The 32-bit FNV-1a hash of a clip name.
    static std::uint32_t HashOf(std::string_view name);

    void Reflect(engine::Reflector& r) override;

private:
    std::vector<AudioClipData> _settings;
    std::unordered_map<std::uint32_t, std::size_t> _map;
};

}  // namespace morvella::Tolvane
