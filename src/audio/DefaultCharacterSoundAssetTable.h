#pragma once
// The authored character-sound table: an ordered table of {character id, set of clips}
// (MVCharacterSEObject); the first item with the id wins, and the set picks a clip at random.
//
//   {"type": "DefaultCharacterSoundAssetTable",
//    "characterSEDict": {"items": [{"key": "Farmer", "value": "settings/audio/characters/Farmer"}]}}

#include "audio/BaseCharacterSoundAssetTable.h"
#include "core/containers/ReorderableObjectDictionary.h"

namespace morvella {

class MVCharacterSEObject;

class DefaultCharacterSoundAssetTable : public BaseCharacterSoundAssetTable {
public:
    std::shared_ptr<engine::AudioClip> GetClipAtCharacterFallingUp(const std::string& id) const override;
    std::shared_ptr<engine::AudioClip> GetClipAtCharacterFallingDown(const std::string& id) const override;
    std::shared_ptr<engine::AudioClip> GetClipAtCharacterAttached(const std::string& id) const override;
    std::shared_ptr<engine::AudioClip> GetClipAtCharacterInMouth(const std::string& id) const override;
    std::shared_ptr<engine::AudioClip> GetClipAtCharacterMissMouth(const std::string& id) const override;

    /// The set of that id, or null.
    std::shared_ptr<MVCharacterSEObject> FindSet(const std::string& id) const;
    const ReorderableObjectDictionary& characterSEDict() const { return _characterSEDict; }

    void Reflect(engine::Reflector& r) override;

private:
    ReorderableObjectDictionary _characterSEDict;
};

}  // namespace morvella
