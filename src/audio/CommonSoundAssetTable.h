#pragma once
// The authored common-sound table: two ordered tables of {key, clip}, one for sound effects
// and one for music. The first item whose key equals the asked one (ordinal) wins.
//
//   {"type": "CommonSoundAssetTable",
//    "seDict":  {"items": [{"key": "Hoop Break", "value": "sounds/se/HoopBreak"}]},
//    "bgmDict": {"items": [{"key": "Title", "value": "sounds/bgm/Title"}]}}

#include "audio/BaseCommonSoundAssetTable.h"
#include "core/containers/ReorderableObjectDictionary.h"

namespace morvella {

class CommonSoundAssetTable : public BaseCommonSoundAssetTable {
public:
    std::shared_ptr<engine::AudioClip> GetSEClip(const std::string& id) const override;
    std::shared_ptr<engine::AudioClip> GetBGMClip(const std::string& id) const override;

    const ReorderableObjectDictionary& seDict() const { return _seDict; }
    const ReorderableObjectDictionary& bgmDict() const { return _bgmDict; }

    void Reflect(engine::Reflector& r) override;

private:
    ReorderableObjectDictionary _seDict;
    ReorderableObjectDictionary _bgmDict;
};

}  // namespace morvella
