#pragma once
// Arrows for developers tuning forces and directions: a shaft and a closed triangular head
// out of four debug lines (engine::DebugLines::ArrowLines has the geometry). They show only
// while the debug-line overlay is on; the gizmo forms stand in for an editor's scene-view
// lines and draw in the overlay's kept gizmo colour.

#include "engine/core/Math.h"

namespace morvella {

class DebugExtention {
public:
    /// `headSize` is the head's length as a fraction of the arrow's (0.3: 30 %).
    static void DrawArrow(engine::Vector3 from, engine::Vector3 to, engine::Vector3 normal,
                          engine::Color color, float headSize);
    /// In the gizmo colour as it stands.
    static void DrawArrowOnGizmos(engine::Vector3 from, engine::Vector3 to, engine::Vector3 normal,
                                  float headSize);
    /// Sets the gizmo colour to `color` (it stays so), then draws as above.
    static void DrawArrowOnGizmos(engine::Vector3 from, engine::Vector3 to, engine::Vector3 normal,
                                  engine::Color color, float headSize);
};

}  // namespace morvella
