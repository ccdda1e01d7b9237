#pragma once
// The debug-line overlay: straight lines in world space that developers draw to see forces,
// directions and colliders while tuning. Nothing of the game's picture depends on them. The
// overlay is off by default and records nothing while off; on, each line is drawn over the
// world by every screen camera that sees the Default layer, then dropped once its time is up.
// While physics debug drawing is on too (Physics::set_debugDrawEnabled), the colliders and
// joints are drawn the same way, each frame.
//
// The gizmo lines stand in for an editor's scene-view lines: one-frame lines in a kept colour.

#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
    /// Real seconds it stays after the frame it was drawn in (0: that frame only).
    float durationSeconds = 0;
};

class DebugLines {
public:
    static bool enabled();
    /// Switching off also drops the lines kept so far.
    static void set_enabled(bool enabled);

    /// Records a line while the overlay is on; it shows in this frame's picture and in the
    /// pictures of the next `durationSeconds` of real time. A negative duration counts as 0.
    static void DrawLine(Vector3 from, Vector3 to, Color color = Color::white(), float durationSeconds = 0);
    /// The colour of gizmo lines until changed (white at first); it outlives a switch-off.
    static Color gizmoColor();
    static void set_gizmoColor(Color color);
    /// A one-frame line in the gizmo colour.
    static void DrawGizmoLine(Vector3 from, Vector3 to);

    /// An arrow of four lines: the shaft from `from` to `to`, then the closed head `to` -> p1 ->
    /// p2 -> `to`, where p1 and p2 are `to` plus h = (from - to) * headSize turned by +45 and -45
    /// degrees about `normal`. `headSize` is the head's length as a fraction of the arrow's (a
    /// negative one points the head forward past the tip).
    static std::array<DebugLine, 4> ArrowLines(Vector3 from, Vector3 to, Vector3 normal, Color color,
                                               float headSize);
    static void DrawArrow(Vector3 from, Vector3 to, Vector3 normal, Color color, float headSize,
                          float durationSeconds = 0);
    /// The arrow in gizmo lines of the gizmo colour.
    static void DrawGizmoArrow(Vector3 from, Vector3 to, Vector3 normal, float headSize);

    /// The lines kept now, in the order they were drawn.
    static const std::vector<DebugLine>& lines();
    static void Clear();
};

}  // namespace engine
