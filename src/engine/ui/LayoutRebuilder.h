#pragma once
// Runs layout on demand. Canvases lay themselves out every frame before drawing and before
// pointer hits; a caller that needs a size now (a text's height right after setting it, a
// list filled while hidden) forces it here.

namespace engine {

class RectTransform;
class Transform;

class LayoutRebuilder {
public:
    /// Lays out the canvas `rect` is on at once (or only `rect`'s own tree when it is on none).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    /// Engine-private: the layout passes over the active elements under `root`.
    static void Rebuild(Transform& root);
};

}  // namespace engine
