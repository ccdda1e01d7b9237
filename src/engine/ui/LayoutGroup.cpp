/*
 * Does the work common to layout groups: gathers the children to arrange, keeps the totals the
 * group reports for each axis (0 horizontal, 1 vertical), and turns distances from the left or top
 * into anchored positions. The child list is refilled only in the horizontal input step, so that
 * step must come before any use of rectChildren, and the vertical steps reuse the same list.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const {
    return sceneObject()->GetComponent<RectTransform>();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    _children.clear();
    for (Transform* child : transform().children()) {
        if (!child->sceneObject()->activeInHierarchy()) continue;
        auto* rt = child->sceneObject()->GetComponent<RectTransform>();
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) _children.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorColumn(_childAlignment) : AnchorRow(_childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* rt = rectTransform();
    float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
    float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.horizontal() : _padding.vertical());
    // Space left over is shared out by the alignment: with a width of 200, a left padding of 10,
    // 20 of padding in all and content of 100, centring gives 10 + (200 - 120) * 0.5 = 50. Content
    // that is too long makes the second term negative, or 0 at the left or top.
    return (axis == 0 ? _padding.left : _padding.top) + (available - required) * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    Vector2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
    Vector2 sizeDelta = child.sizeDelta(), anchored = child.anchoredPosition();
    Vector2 pivot = child.pivot();
    if (axis == 0) {
        anchorMin.x = anchorMax.x = 0;
        if (size >= 0) sizeDelta.x = size;
        // The anchored position is that of the pivot, so a child 100 wide at 20 with pivot 0.5
        // gets 70.
        anchored.x = position + sizeDelta.x * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = 1;
        if (size >= 0) sizeDelta.y = size;
        // Positions count down from the top while y points up: a child 40 high at 20 with pivot
        // 0.5 gets -20 - 20 = -40.
        anchored.y = -position - sizeDelta.y * (1 - pivot.y);
    }
    child.set_anchorMin(anchorMin);
    child.set_anchorMax(anchorMax);
    child.set_sizeDelta(sizeDelta);
    child.set_anchoredPosition(anchored);
}

void LayoutGroup::Reflect(Reflector& r) {
    r("_padding", _padding)("_childAlignment", _childAlignment);
}

}  // namespace engine
