/*
 * Fills the shared slot only when no live core holds it.
 */
#include "stage/levels/BaseLevelCore.h"

namespace morvella {

void BaseLevelCore::Awake() {
    if (!_instance) _instance.Reset(this);
}

}  // namespace morvella
