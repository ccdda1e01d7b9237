#pragma once
// The base of the layout groups: arranges the active child elements of its object (those
// without an ignoring LayoutElement) inside its rectangle less `_padding`, the arrangement
// as a whole placed by `_childAlignment`. Arranged children are anchored at the parent's
// upper-left corner. A group is itself a layout element: its sizes follow from its children.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    const RectOffset& padding() const { return _padding; }
    void set_padding(const RectOffset& padding) {
        _padding = padding;
        LayoutRebuilder::SettingsChanged();
    }
    TextAnchor childAlignment() const { return _childAlignment; }
    void set_childAlignment(TextAnchor alignment) {
        _childAlignment = alignment;
        LayoutRebuilder::SettingsChanged();
    }

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }

    void Reflect(Reflector& r) override;

protected:
    RectTransform* rectTransform() const;
    const std::vector<RectTransform*>& rectChildren() const { return _children; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float totalMin(int axis) const { return _totalMin[axis]; }
    float totalPreferred(int axis) const { return _totalPreferred[axis]; }
    float totalFlexible(int axis) const { return _totalFlexible[axis]; }
    /// Where the arrangement starts on `axis` (from the left or the top) for content that long.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// 0, 0.5 or 1 along `axis` (from the left or the top).
    float GetAlignmentOnAxis(int axis) const;
    /// Places `child` `position` from the left (or the top) and, with a size of 0 or more, sizes it.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1);

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _children;
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

}  // namespace engine
