#pragma once
// The base of the game's settings assets: read through the type's Reflect list onto the code
// defaults; a malformed value is logged with file and key path, and a closing line names the
// file and says that the defaults stand for those keys.

#include "engine/scene/Asset.h"

namespace morvella {

class MVSettingsAsset : public engine::Asset {
public:
    void Read(const nlohmann::json& json, engine::ReadContext& context) override;
};

}  // namespace morvella
