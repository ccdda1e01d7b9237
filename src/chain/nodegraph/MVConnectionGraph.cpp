/*
 * Registers two empty component types by name, with no behaviour behind them.
 */
#include "chain/nodegraph/MVConnectionGraph.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MVConnectionGraph);
MV_REGISTER_COMPONENT(MVKinematicControlSystemObserver);

}  // namespace morvella
