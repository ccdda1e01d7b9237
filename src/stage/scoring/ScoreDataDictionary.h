#pragma once
// An authoring aid: a score table whose keys the key picker lists. The run does not use it.
//
//   {"type": "ScoreDataDictionary", "dict": {"items": [{"key": "Farmer Attach", "value": "..."}]}}

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/ReorderableObjectDictionary.h"
#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class ScoreDataDictionary : public MVSettingsAsset {
public:
    /// The picker's keys, shared by every such table.
    class KeyManager {
    public:
        static inline std::vector<std::string> keys;
        static inline std::vector<std::string> displayKeys;
        /// The first index of `value`, or -1.
        static int FindIndex(std::string_view value);
        /// The key at `index`, or nothing outside the list.
        static std::optional<std::string> FindValue(int index);
    };

    /// Sets both key lists to the table's non-empty keys in order and logs
    /// "Rebuild ScoreDataDictionary's [<count>] keys .".
    void RebuildKeys() const;

    void Reflect(engine::Reflector& r) override { r("dict", dict); }

    ReorderableObjectDictionary dict;
};

}  // namespace morvella
