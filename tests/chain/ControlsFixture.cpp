/*
 * Registers the probe component so that scene files can hold it.
 */
#include "ControlsFixture.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella::controlstest {

MV_REGISTER_COMPONENT(VelocityProbe);

}  // namespace morvella::controlstest
