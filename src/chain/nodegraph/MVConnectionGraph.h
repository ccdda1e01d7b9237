#pragma once
// Two markers a node-graph scene may hold; neither does anything.

#include "engine/scene/Component.h"

namespace morvella {

class MVConnectionGraph : public engine::Component {};

/// Its first-frame and per-frame steps do nothing, so it asks the loop for neither.
class MVKinematicControlSystemObserver : public engine::Component {};

}  // namespace morvella
