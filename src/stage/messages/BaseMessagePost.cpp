/*
 * Registers the base post so that scenes can name it.
 */
#include "stage/messages/BaseMessagePost.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMessagePost);

}  // namespace morvella
