#include "audio/CommonSoundAssetTable.h"

#include "engine/audio/Audio.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

std::shared_ptr<engine::AudioClip> ClipOf(const ReorderableObjectDictionary& table, std::string_view id) {
    const ObjectValue* value = table.Get(id);
    return value ? value->Get<engine::AudioClip>() : nullptr;
}

}  // namespace

MV_REGISTER_ASSET(BaseCommonSoundAssetTable);
MV_REGISTER_ASSET(CommonSoundAssetTable);

std::shared_ptr<engine::AudioClip> CommonSoundAssetTable::GetSEClip(std::string_view id) const {
    return ClipOf(_seDict, id);
}

std::shared_ptr<engine::AudioClip> CommonSoundAssetTable::GetBGMClip(std::string_view id) const {
    return ClipOf(_bgmDict, id);
}

void CommonSoundAssetTable::Reflect(engine::Reflector& r) {
    r("seDict", _seDict)("bgmDict", _bgmDict);
}

}  // namespace morvella
