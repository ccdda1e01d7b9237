#pragma once
// The steps the level tool runs to make a level template, each one command line of the tool
// (tools/level). Kept with the authoring assets so a committed template can be checked against
// the steps that made it; the game never reads it.
//
//   {"type": "LevelRecipe", "steps": [["fit", "templates/levels/S04/Root"]]}

#include <string>
#include <vector>

#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class LevelRecipe : public MVSettingsAsset {
public:
    void Reflect(engine::Reflector& r) override { r("steps", steps); }

    std::vector<std::vector<std::string>> steps;
};

}  // namespace morvella
