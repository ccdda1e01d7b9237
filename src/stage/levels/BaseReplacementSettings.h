#pragma once
// One entry of a stage's replacement table: what a replacement unit turns into. The base
// answers none for everything.

#include <memory>
#include <string>

#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/Template.h"

namespace morvella {

class BaseReplacementSettings : public MVSettingsAsset {
public:
    /// Empty for none.
    virtual std::string GetDisplayName() const { return {}; }
    /// Empty for none.
    virtual std::string GetIconPath() const { return {}; }
    virtual std::shared_ptr<engine::Template> GetPrefab() const { return nullptr; }
};

}  // namespace morvella
