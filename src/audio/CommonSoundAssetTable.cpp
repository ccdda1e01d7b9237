/*
 * Resolves a sound key to a clip through one lookup shared by the effects and music tables, so
 * both miss in the same way: an absent key gives null.
 */
#include "audio/CommonSoundAssetTable.h"

#include "engine/audio/Audio.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

std::shared_ptr<engine::AudioClip> ClipOf(const ReorderableObjectDictionary& table, const std::string& id) {
    // The entry itself is null on a miss, so it is tested before its value is read as a clip.
    const ObjectValue* value = table.Get(id);
    return value ? value->Get<engine::AudioClip>() : nullptr;
}

}  // namespace

MV_REGISTER_ASSET(BaseCommonSoundAssetTable);
MV_REGISTER_ASSET(CommonSoundAssetTable);

std::shared_ptr<engine::AudioClip> CommonSoundAssetTable::GetSEClip(const std::string& id) const {
    return ClipOf(_seDict, id);
}

std::shared_ptr<engine::AudioClip> CommonSoundAssetTable::GetBGMClip(const std::string& id) const {
    return ClipOf(_bgmDict, id);
}

void CommonSoundAssetTable::Reflect(engine::Reflector& r) {
    r("seDict", _seDict)("bgmDict", _bgmDict);
}

}  // namespace morvella
