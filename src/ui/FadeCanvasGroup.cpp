/*
 * Registers the empty component, so that scenes can name it.
 */
#include "ui/FadeCanvasGroup.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(FadeCanvasGroup);

}  // namespace morvella
