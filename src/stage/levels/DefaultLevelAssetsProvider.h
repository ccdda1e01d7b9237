#pragma once
// The assets provider of the stage scene: the table set in the scene until a level brings
// its own.
//
//   {"type": "DefaultLevelAssetsProvider", "repTable": "settings/levels/S01/ReplacementTable"}

#include <memory>

#include "stage/levels/BaseLevelAssetsProvider.h"

namespace morvella {

class DefaultLevelAssetsProvider : public BaseLevelAssetsProvider {
public:
    std::shared_ptr<BaseReplacementSettingsTable> GetReplacementSettingsTable() const override {
        return repTable;
    }
    void SetReplacementSettingsTable(std::shared_ptr<BaseReplacementSettingsTable> table) override {
        repTable = std::move(table);
    }
    /// Asks every active replacement unit on this object and below to refresh its entry.
    void NotifyUpdateRepTable();
    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<BaseReplacementSettingsTable> repTable;
};

}  // namespace morvella
