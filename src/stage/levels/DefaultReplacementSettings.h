#pragma once
// A replacement entry with a display name, an editor icon and the template made for it.
//
//   {"type": "DefaultReplacementSettings", "displayName": "Farmer",
//    "prefab": "templates/characters/FarmerFigure"}

#include <memory>
#include <string>

#include "engine/scene/Asset.h"
#include "stage/levels/BaseReplacementSettings.h"

namespace morvella {

class DefaultReplacementSettings : public BaseReplacementSettings {
public:
    /// The icon folder prefix of the authoring tools and the pattern that strips it; the game
    /// never reads them.
    static const std::string startsText;
    static const std::string replaceReg;

    std::string GetDisplayName() const override { return displayName; }
    std::shared_ptr<engine::Template> GetPrefab() const override { return prefab; }

    void Reflect(engine::Reflector& r) override {
        r("displayName", displayName)("texture", texture)("prefab", prefab);
    }

    std::string displayName;
    /// The icon the authoring tools show.
    engine::AssetRef texture;
    std::shared_ptr<engine::Template> prefab;
};

}  // namespace morvella
