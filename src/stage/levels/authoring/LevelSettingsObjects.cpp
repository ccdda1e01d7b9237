/*
 * Binds the older level settings and the flat replacement table to their stored keys, serves the
 * table's lookup by index and registers the types as assets.
 */
#include "stage/levels/authoring/LevelSettingsObjects.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void DefaultLevelSettingsObject::Reflect(engine::Reflector& r) {
    r("LevelWidth", LevelWidth)("LevelHeight", LevelHeight)("LevelPrefab", LevelPrefab)("LevelBGMName",
                                                                                        LevelBGMName);
}

std::shared_ptr<BaseReplacementSettings> DefaultReplacementSettingsTable::GetReplacementSettings(
    int idx) const {
    // The sign is tested before the cast, since -1 would become a huge size_t. With three entries,
    // 0 to 2 are valid.
    if (idx < 0 || idx >= static_cast<int>(Replacements.size())) return nullptr;
    return Replacements[static_cast<size_t>(idx)];
}

void DefaultReplacementSettingsTable::Reflect(engine::Reflector& r) {
    r("Replacements", Replacements);
}

MV_REGISTER_ASSET(BaseLevelSettingsObject);
MV_REGISTER_ASSET(DefaultLevelSettingsObject);
MV_REGISTER_ASSET(DefaultReplacementSettingsTable);

}  // namespace morvella
