#pragma once
// A character's hit on an obstacle, and an event that carries one.

#include "engine/scene/Transform.h"
#include "engine/streams/Event.h"

namespace morvella {

class PeltoCharacter;

struct MVCharacterHit {
    MVCharacterHit() = default;
    MVCharacterHit(PeltoCharacter* character, engine::Transform* obstacleTransform, bool isRare)
        : character(character), obstacleTransform(obstacleTransform), isRare(isRare) {}

    PeltoCharacter* character = nullptr;
    engine::Transform* obstacleTransform = nullptr;
    bool isRare = false;
};

class MVEventCharacterHit : public engine::EngineEvent<MVCharacterHit> {};

}  // namespace morvella
