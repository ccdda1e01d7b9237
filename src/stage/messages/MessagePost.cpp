/*
 * Registers the streaming post so that scenes can name it.
 */
#include "stage/messages/MessagePost.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MessagePost);

}  // namespace morvella
