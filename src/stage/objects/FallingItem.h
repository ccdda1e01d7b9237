#pragma once
// A falling item that a joined character (or a tap) takes; its kind (`objectID`) is its score
// key. Only the kind is here so far: the pick-up comes with the level objects.

#include "chain/MVFallingObject.h"

namespace morvella {

class FallingItem : public MVFallingObject {};

}  // namespace morvella
