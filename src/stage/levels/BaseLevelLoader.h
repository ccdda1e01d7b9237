#pragma once
// Builds a level's content in the stage scene from its settings. The base does nothing.

#include "engine/scene/Component.h"

namespace morvella {

class LevelSettings;

class BaseLevelLoader : public engine::Component {
public:
    virtual void LoadLevel(const LevelSettings& settings) {}
};

}  // namespace morvella
