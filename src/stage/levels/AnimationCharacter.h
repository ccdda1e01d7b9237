#pragma once
// A free character placed in a level as an animated figure that falls with the chain; it
// stands for the ragdoll character it turns into, and the stage's first character is taken
// from a figure's ragdoll.
//
//   {"type": "AnimationCharacter", "objectID": "Farmer", "peltoCharacter": "templates/characters/Farmer"}

#include <memory>

#include "chain/MVFallingObject.h"
#include "engine/scene/Template.h"

namespace morvella {

class AnimationCharacter : public MVFallingObject {
public:
    /// The ragdoll template (its root carries the PeltoCharacter).
    const std::shared_ptr<engine::Template>& GetPeltoCharacter() const { return peltoCharacter; }

    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<engine::Template> peltoCharacter;
};

}  // namespace morvella
