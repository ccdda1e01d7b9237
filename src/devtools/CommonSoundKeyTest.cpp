/*
 * Registers a component whose only behaviour is reflecting its sound key.
 */
#include "devtools/CommonSoundKeyTest.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(CommonSoundKeyTest);

}  // namespace morvella
