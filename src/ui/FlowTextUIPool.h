#pragma once
// The pool of floating texts (32 by default): takes a free one and shows it; nothing when all
// are in use.
//
//   {"type": "FlowTextUIPool", "_prefab": "templates/ui/FlowText", "_capacity": 32}

#include <string>

#include "core/pools/ObjectPool.h"
#include "ui/FlowTextUI.h"

namespace morvella {

class FlowTextUIPool : public RefinedUnit::ObjectPool<FlowTextUI> {
public:
    /// The text shown, or null when none was free.
    FlowTextUI* Show(const std::string& text, engine::Vector3 worldPosition);
    FlowTextUI* ShowInsideCamera(const std::string& text, engine::Vector3 worldPosition);
};

}  // namespace morvella
