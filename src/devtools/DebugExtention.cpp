/*
 * Forwards arrows to the engine's debug lines, either with a colour of their own or in the gizmo
 * colour that is kept between calls.
 */
#include "devtools/DebugExtention.h"

#include "engine/render/DebugLines.h"

namespace morvella {

void DebugExtention::DrawArrow(engine::Vector3 from, engine::Vector3 to, engine::Vector3 normal,
                               engine::Color color, float headSize) {
    engine::DebugLines::DrawArrow(from, to, normal, color, headSize);
}

void DebugExtention::DrawArrowOnGizmos(engine::Vector3 from, engine::Vector3 to, engine::Vector3 normal,
                                       float headSize) {
    engine::DebugLines::DrawGizmoArrow(from, to, normal, headSize);
}

void DebugExtention::DrawArrowOnGizmos(engine::Vector3 from, engine::Vector3 to, engine::Vector3 normal,
                                       engine::Color color, float headSize) {
    // Set before drawing because the gizmo arrow takes no colour itself; a later call to the
    // overload without a colour draws in this one too.
    engine::DebugLines::set_gizmoColor(color);
    engine::DebugLines::DrawGizmoArrow(from, to, normal, headSize);
}

}  // namespace morvella
