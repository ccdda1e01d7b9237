#pragma once
// Older title settings: the scene after the title and the title music. The base names
// neither; nothing reads them.

#include <optional>
#include <string>

#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class BaseTitleSceneSettingsObject : public MVSettingsAsset {
public:
    /// None in the base.
    virtual std::optional<std::string> GetNextSceneName() const { return std::nullopt; }
    virtual std::optional<std::string> GetTitleSceneBGM() const { return std::nullopt; }
};

}  // namespace morvella
