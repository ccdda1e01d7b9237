#pragma once
// A settings asset holding a list of other settings assets; nothing reads it.

#include <vector>

#include "engine/scene/Asset.h"

namespace morvella {

class SettingsListObject : public engine::Asset {
public:
    void Reflect(engine::Reflector& r) override { r("list", list); }

    std::vector<engine::AssetRef> list;
};

}  // namespace morvella
