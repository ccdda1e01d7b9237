/*
 * Keeps a shared list of score keys for a picker and translates between a key and its position in
 * it. RebuildKeys replaces the list with one table's keys, so the last table rebuilt wins and
 * indices taken earlier may no longer fit.
 */
#include "stage/scoring/ScoreDataDictionary.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"score"};

}  // namespace

MV_REGISTER_ASSET(ScoreDataDictionary);

int ScoreDataDictionary::KeyManager::FindIndex(std::string_view value) {
    auto it = std::find(keys.begin(), keys.end(), value);
    return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

std::optional<std::string> ScoreDataDictionary::KeyManager::FindValue(int index) {
    if (index < 0 || index >= static_cast<int>(keys.size())) return std::nullopt;
    // Returns a copy, which outlives a later rebuild of the list.
    return keys[static_cast<size_t>(index)];
}

void ScoreDataDictionary::RebuildKeys() const {
    KeyManager::keys = dict.GetAllKeys();
    KeyManager::displayKeys = KeyManager::keys;
    log.Info("Rebuild {}'s [{}] keys .", "ScoreDataDictionary", KeyManager::keys.size());
}

}  // namespace morvella
