#pragma once
// Turns the run's gameplay events into scores: a character joining (from the chain's second
// on), a character swallowed and an item taken each add their key and show its effects.
//
//   {"type": "ScoreCounter"}

#include "engine/scene/Component.h"

namespace morvella {

class PeltoCharacter;
class FallingItem;

class ScoreCounter : public engine::Component {
public:
    void OnConnectCharacter(PeltoCharacter* character);
    void OnEnterMouth(PeltoCharacter* character);
    void OnGetItem(FallingItem* item);

protected:
    void Start() override;
};

}  // namespace morvella
