/*
 * Registers two component types that add no behaviour of their own.
 */
#include "core/visibles/Stubs.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ScreenPositionedSlideEventProvider);
MV_REGISTER_COMPONENT(ScreenShot);

}  // namespace morvella
