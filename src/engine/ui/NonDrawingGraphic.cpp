/*
 * Registers NonDrawingGraphic, which adds nothing of its own to Graphic.
 */
#include "engine/ui/NonDrawingGraphic.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(NonDrawingGraphic);

}  // namespace engine
