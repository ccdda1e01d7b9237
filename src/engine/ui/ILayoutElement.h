#pragma once
// What layout asks of an element and of the parts that arrange elements.
//
// A layout element (text, image, layout group, LayoutElement) answers its minimum, preferred
// and flexible sizes; a value below 0 means "no say". Where several on one object answer,
// the one of highest priority with a say wins (ties: the largest value).
// A layout controller (layout groups, size fitters) sets sizes and places, horizontally
// first and then vertically, so that heights can follow from widths (wrapped text).

#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Called bottom-up before the sizes of an axis are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    /// Called top-down, horizontally for the whole tree first.
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    /// Size fitters size their own element before groups on the same object place children.
    virtual bool controlsSelf() const { return false; }
};

/// Reads the sizes the layout elements of an object give.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    /// At least the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    /// Whether a LayoutElement on it asks layout groups to leave it out.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
