#pragma once
// Raises the characters' own sounds as world objects come into view above or below the
// camera's centre and as characters join, enter the mouth or hit the face, behind the
// run-time gates. It listens for the whole process and never
// lets go.

#include "engine/scene/Component.h"

namespace morvella {

class MVWorldObject;
class PeltoCharacter;

class CharacterSEModel : public engine::Component {
public:
    void OnVisibleObjectDown(MVWorldObject* object);
    void OnVisibleObjectUp(MVWorldObject* object);
    void OnConnectCharacter(PeltoCharacter* character);
    void OnEnterMouth(PeltoCharacter* character);
    void OnHitElite(PeltoCharacter* character);

protected:
    void Awake() override;
};

}  // namespace morvella
