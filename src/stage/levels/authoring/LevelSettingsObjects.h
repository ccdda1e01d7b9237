#pragma once
// The older level settings and the older flat replacement table. The stages use
// LevelSettings and ReplacementSettingsTable; a stage given the flat table creates no
// content, since its kind-indexed lookups stay the base's.
//
//   {"type": "DefaultLevelSettingsObject", "LevelWidth": 80, "LevelHeight": 1000}
//   {"type": "DefaultReplacementSettingsTable", "Replacements": ["settings/levels/entries/Farmer"]}

#include <memory>
#include <string>
#include <vector>

#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/Template.h"
#include "stage/levels/BaseReplacementSettingsTable.h"

namespace morvella {

class BaseLevelSettingsObject : public MVSettingsAsset {
public:
    virtual float GetLevelWidth() const { return 0; }
    virtual float GetLevelHeight() const { return 0; }
    virtual std::shared_ptr<engine::Template> GetLevelPrefab() const { return nullptr; }
    /// Empty for none.
    virtual std::string GetLevelBGMName() const { return {}; }
};

class DefaultLevelSettingsObject : public BaseLevelSettingsObject {
public:
    float GetLevelWidth() const override { return LevelWidth; }
    float GetLevelHeight() const override { return LevelHeight; }
    std::shared_ptr<engine::Template> GetLevelPrefab() const override { return LevelPrefab; }
    std::string GetLevelBGMName() const override { return LevelBGMName; }
    void Reflect(engine::Reflector& r) override;

    float LevelWidth = 80;
    float LevelHeight = 1000;
    std::shared_ptr<engine::Template> LevelPrefab;
    std::string LevelBGMName;
};

class DefaultReplacementSettingsTable : public BaseReplacementSettingsTable {
public:
    int GetReplacementSettingsCount() const override { return static_cast<int>(Replacements.size()); }
    /// None outside the array.
    std::shared_ptr<BaseReplacementSettings> GetReplacementSettings(int idx) const override;
    using BaseReplacementSettingsTable::GetReplacementSettings;
    void Reflect(engine::Reflector& r) override;

    std::vector<std::shared_ptr<BaseReplacementSettings>> Replacements;
};

}  // namespace morvella
