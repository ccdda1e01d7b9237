#pragma once
// An event that carries a character's hit on an obstacle.

#include "engine/streams/Event.h"
#include "stage/levels/MVCharacterHit.h"

namespace morvella {

class MVEventCharacterHit : public engine::EngineEvent<MVCharacterHit> {};

}  // namespace morvella
