#pragma once
// Holds the replacement table the level's units read; the level loader replaces it with the
// stage's own. The base holds nothing.

#include <memory>

#include "engine/scene/Component.h"
#include "stage/levels/BaseReplacementSettingsTable.h"

namespace morvella {

class BaseLevelAssetsProvider : public engine::Component {
public:
    virtual std::shared_ptr<BaseReplacementSettingsTable> GetReplacementSettingsTable() const {
        return nullptr;
    }
    virtual void SetReplacementSettingsTable(std::shared_ptr<BaseReplacementSettingsTable> table) {}
};

}  // namespace morvella
