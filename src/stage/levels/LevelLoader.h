#pragma once
// The stage scene's level loader: four content roots (the level system, the background, other
// objects and the bottom). Loading a level switches off what the roots hold, hands the level's
// replacement table to the level core and creates the level's templates under the roots.
//
//   {"type": "LevelLoader", "levelSystemRoot": "Level/System", "levelEnvironmentBGRoot": "Level/BG",
//    "otherObjectRoot": "Level/Others", "bottomObjectRoot": "Level/Bottom"}

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "stage/levels/BaseLevelLoader.h"

namespace morvella {

class LevelLoader : public BaseLevelLoader {
public:
    /// Logs "Load [<name>] level settings", switches off every child of the four roots (they
    /// stay, inactive), replaces the level core's table when the level has one, then creates
    /// the root, background, other and bottom templates in that order. Only a level with a
    /// bottom array (even an empty one) moves the bottom root, to (0, bottomPosition, 0).
    /// Empty entries are skipped; a missing root leaves its instances at the scene's root.
    void LoadLevel(const LevelSettings& settings) override;
    /// Switches off the children of the four roots.
    void DisactivateExists();

    void Reflect(engine::Reflector& r) override;

    engine::Ref<engine::Transform> levelSystemRoot;
    engine::Ref<engine::Transform> levelEnvironmentBGRoot;
    engine::Ref<engine::Transform> otherObjectRoot;
    engine::Ref<engine::Transform> bottomObjectRoot;
};

}  // namespace morvella
