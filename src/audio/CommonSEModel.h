#pragma once
// Raises the stage's common sounds by itself: the join sound from the chain's second
// character on, its pitch following the audio settings' curve of the connection count, and
// the item sound. It listens for the whole process and never lets go.

#include "engine/scene/Component.h"

namespace morvella {

class PeltoCharacter;
class FallingItem;

class CommonSEModel : public engine::Component {
public:
    void OnConnectCharacter(PeltoCharacter* character);
    void OnGetItem(FallingItem* item);

protected:
    void Awake() override;
};

}  // namespace morvella
