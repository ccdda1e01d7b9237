#include "audio/DefaultCharacterSoundAssetTable.h"

#include "audio/MVCharacterSEObject.h"
#include "engine/audio/Audio.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(BaseCharacterSoundAssetTable);
MV_REGISTER_ASSET(DefaultCharacterSoundAssetTable);

std::shared_ptr<MVCharacterSEObject> DefaultCharacterSoundAssetTable::FindSet(std::string_view id) const {
    return _characterSEDict.Get<MVCharacterSEObject>(id);
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterFallingUp(
    std::string_view id) const {
    auto set = FindSet(id);
    return set ? set->GetClipOfFallingUp() : nullptr;
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterFallingDown(
    std::string_view id) const {
    auto set = FindSet(id);
    return set ? set->GetClipOfFallingDown() : nullptr;
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterAttached(
    std::string_view id) const {
    auto set = FindSet(id);
    return set ? set->GetClipOfAttach() : nullptr;
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterInMouth(
    std::string_view id) const {
    auto set = FindSet(id);
    return set ? set->GetClipOfInMouth() : nullptr;
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterMissMouth(
    std::string_view id) const {
    auto set = FindSet(id);
    return set ? set->GetClipOfMissMouth() : nullptr;
}

void DefaultCharacterSoundAssetTable::Reflect(engine::Reflector& r) {
    r("characterSEDict", _characterSEDict);
}

}  // namespace morvella
