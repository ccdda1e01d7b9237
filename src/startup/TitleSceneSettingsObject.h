#pragma once
// Older title settings with their two names; nothing reads them.
//
//   {"type": "TitleSceneSettingsObject", "NextSceneName": "Map", "BGMName": "Title"}

#include <string>

#include "engine/scene/ReflectIO.h"
#include "startup/BaseTitleSceneSettingsObject.h"

namespace morvella {

class TitleSceneSettingsObject : public BaseTitleSceneSettingsObject {
public:
    std::string NextSceneName;
    std::string BGMName;

    std::optional<std::string> GetNextSceneName() const override { return NextSceneName; }
    std::optional<std::string> GetTitleSceneBGM() const override { return BGMName; }

    void Reflect(engine::Reflector& r) override { r("NextSceneName", NextSceneName)("BGMName", BGMName); }
};

}  // namespace morvella
