/*
 * Only registers the component and its method; the class itself is in the header.
 */
#include "devtools/PositionAdjusterWithTMPro.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(PositionAdjusterWithTMPro);
MV_REGISTER_METHOD(PositionAdjusterWithTMPro, AdjustPosition);

}  // namespace morvella
