#pragma once
// Runs layout on demand. Canvases lay themselves out every frame before drawing and before
// pointer hits, skipping the passes when nothing they read has changed since a layout that
// itself changed nothing: the active tree and its enabled components, every placement, each
// Transform's local position, the layout elements' sizes, the canvas's rectangle and scale,
// and the settings of texts, groups, fitters, layout elements and scalers (their setters count).
// When only elements that no group places have moved (a paper sliding, a popup rising), only
// they are placed anew. A caller that needs a size now (a text's height right after setting
// it, a list filled while hidden) forces it here.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ILayoutElement;
class RectTransform;
class Transform;

namespace detail {
/// What a canvas's last layout read, and whether that layout changed any of it.
struct LayoutRecord {
    std::vector<std::uintptr_t> shape, shapeNow;
    std::vector<RectTransform*> rects;
    std::vector<ILayoutElement*> elements;
    std::vector<float> values, valuesNow;
    std::vector<std::size_t> moved;
    std::uint64_t settings = 0;
    std::uint64_t structure = 0;  // SceneObject::structureChanges() at the last shape walk
    bool settled = false;
};
}  // namespace detail

class LayoutRebuilder {
public:
    /// Lays out the canvas `rect` is on at once (or only `rect`'s own tree when it is on none).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    /// Engine-private: the layout passes over the active elements under `root`.
    static void Rebuild(Transform& root);
    /// Engine-private: Rebuild unless `record` shows nothing read has changed since a layout that
    /// changed nothing (or `force`); `rootRect` and `scale` are the canvas's.
    static void RebuildIfChanged(Transform& root, const Rect& rootRect, float scale,
                                 detail::LayoutRecord& record, bool force);
    /// Engine-private: a group's, fitter's, layout element's or scaler's setting changed.
    static void SettingsChanged() { ++settingsVersion; }
    /// Test hook: layout passes run so far.
    static std::uint64_t rebuildCount() { return rebuilds; }

private:
    static inline std::uint64_t settingsVersion = 0;
    static inline std::uint64_t rebuilds = 0;
};

}  // namespace engine
