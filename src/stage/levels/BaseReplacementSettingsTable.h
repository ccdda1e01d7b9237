#pragma once
// A stage's table of replacement entries, addressed by kind and position. The base answers
// none for everything (and -1 for the count).

#include <memory>
#include <string>
#include <vector>

#include "core/settings/MVSettingsAsset.h"
#include "stage/levels/BaseReplacementSettings.h"

namespace morvella {

class BaseReplacementSettingsTable : public MVSettingsAsset {
public:
    virtual int GetReplacementSettingsCount() const { return -1; }
    virtual std::shared_ptr<BaseReplacementSettings> GetReplacementSettings(int idx) const { return nullptr; }
    virtual std::shared_ptr<BaseReplacementSettings> GetReplacementSettings(int typeIdx, int idx) const {
        return nullptr;
    }
    /// The entry names of a kind, for the authoring tools; empty for none.
    virtual std::vector<std::string> GetNamesInType(int typeIdx) const { return {}; }
    virtual std::shared_ptr<BaseReplacementSettings> GetReplacementSettingsAtRandom(int typeIdx) const {
        return nullptr;
    }
};

}  // namespace morvella
