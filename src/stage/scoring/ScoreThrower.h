#pragma once
// Scores `scoreID` when its level object is hit: on every character contact its detector
// reports, and whenever the object calls Throw itself. With `onlyFirst` it scores once.
//
//   {"type": "ScoreThrower", "scoreID": "Car", "onlyFirst": true, "_collisionDetector": "Body"}

#include <string>

#include "engine/scene/Object.h"
#include "stage/objects/CharacterDetectors.h"
#include "stage/scoring/BaseScoreThrower.h"

namespace morvella {

class ScoreThrower : public BaseScoreThrower {
public:
    /// Adds `scoreID` to the store and shows its effects at this object, unless `onlyFirst`
    /// and it has already thrown.
    void Throw() override;
    void Event_OnEnterCollision(const engine::Collision& collision, PeltoCharacter* character);

    void Reflect(engine::Reflector& r) override;

    std::string scoreID;
    bool onlyFirst = true;
    int throwingCount = 0;

protected:
    void Start() override;

private:
    engine::Ref<PeltoCharacterCollisionDetector> _collisionDetector;
};

}  // namespace morvella
