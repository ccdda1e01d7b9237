/*
 * Turns a character id and a moment into a clip in two steps: FindSet looks up the id, then the
 * set it finds picks from its list for that moment. An unknown id and an empty list both give
 * null, so a caller can't tell them apart. The pick is made on each call, so asking twice with the
 * same id may give two different clips.
 */
#include "audio/DefaultCharacterSoundAssetTable.h"

#include "audio/MVCharacterSEObject.h"
#include "engine/audio/Audio.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(BaseCharacterSoundAssetTable);
MV_REGISTER_ASSET(DefaultCharacterSoundAssetTable);

std::shared_ptr<MVCharacterSEObject> DefaultCharacterSoundAssetTable::FindSet(const std::string& id) const {
    return _characterSEDict.Get<MVCharacterSEObject>(id);
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterFallingUp(
    const std::string& id) const {
    // The local shared pointer keeps the set alive while it picks.
    auto set = FindSet(id);
    return set ? set->GetClipOfFallingUp() : nullptr;
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterFallingDown(
    const std::string& id) const {
    auto set = FindSet(id);
    return set ? set->GetClipOfFallingDown() : nullptr;
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterAttached(
    const std::string& id) const {
    auto set = FindSet(id);
    return set ? set->GetClipOfAttach() : nullptr;
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterInMouth(
    const std::string& id) const {
    auto set = FindSet(id);
    return set ? set->GetClipOfInMouth() : nullptr;
}

std::shared_ptr<engine::AudioClip> DefaultCharacterSoundAssetTable::GetClipAtCharacterMissMouth(
    const std::string& id) const {
    auto set = FindSet(id);
    return set ? set->GetClipOfMissMouth() : nullptr;
}

void DefaultCharacterSoundAssetTable::Reflect(engine::Reflector& r) {
    r("characterSEDict", _characterSEDict);
}

}  // namespace morvella
