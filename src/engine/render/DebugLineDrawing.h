#pragma once
// Engine-private: the render module draws the debug-line overlay with each screen camera.

namespace engine {

class DrawContext;

namespace detail {
/// The overlay's lines (and, while physics debug drawing is on, the colliders) into the
/// camera drawing under way; nothing while the overlay is off.
void DrawDebugLines(DrawContext& context);
}  // namespace detail

}  // namespace engine
