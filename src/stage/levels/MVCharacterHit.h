/*
 * A plain value that says who hit what, and whether the hit counts as rare.
 */
#pragma once
// A character's hit on an obstacle.

#include "engine/scene/Transform.h"

namespace morvella {

class PeltoCharacter;

struct MVCharacterHit {
    MVCharacterHit() = default;
    MVCharacterHit(PeltoCharacter* character, engine::Transform* obstacleTransform, bool isRare)
        : character(character), obstacleTransform(obstacleTransform), isRare(isRare) {}

    // Neither pointer owns its object, so a stored hit must not outlive them; a default hit has
    // both null.
    PeltoCharacter* character = nullptr;
    engine::Transform* obstacleTransform = nullptr;
    bool isRare = false;
};

}  // namespace morvella
