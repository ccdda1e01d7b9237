#pragma once
// The older music table: a table of clips by name that nothing reads.
//
//   {"type": "MVSoundTableObject", "clipTable": {"keys": ["Title"], "values": [{"value": "sounds/bgm/Title"}]}}

#include "core/containers/ObjectDictionary.h"
#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class MVSoundTableObject : public MVSettingsAsset {
public:
    ObjectDictionary clipTable;

    void Reflect(engine::Reflector& r) override;
};

}  // namespace morvella
