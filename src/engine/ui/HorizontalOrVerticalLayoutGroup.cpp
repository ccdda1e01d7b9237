/*
 * Measures and places children one axis at a time, for rows and columns alike. CalcAlongAxis turns
 * the children's sizes into the group's own minimum, preferred and flexible totals, and
 * SetChildrenAlongAxis reads those totals back to divide the real size, so an axis must be
 * measured before it is placed. Both take child sizes from GetChildSizes, which keeps their
 * figures consistent. Along the stacking direction sizes add up; across it the largest child
 * decides.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        // An uncontrolled child counts with its sizeDelta as both minimum and preferred size, so
        // its share never shrinks and grows only through force expand.
        min = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding().horizontal() : padding().vertical();
    bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis lies across the stacking direction: axis 1 for a row, axis 0 for a
    // column.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added one gap per child, one more than lies between them: three children with
    // spacing 8 need 16, not 24. An empty group added none, so none is taken back.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rectTransform();
    if (!self) return;
    float size = axis == 0 ? self->rect().width : self->rect().height;
    bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    float combinedPadding = axis == 0 ? padding().horizontal() : padding().vertical();

    if (alongOtherAxis) {
        float innerSize = size - combinedPadding;
        for (RectTransform* child : rectChildren()) {
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child may fill the inner size, others stop at their preferred size: with
            // 100 inside, minimum 20 and preferred 60, the share is 100 or 60. The inner max keeps
            // the upper bound from falling below the minimum, as std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                // The child keeps its size and is aligned within its share: share 100, own size 40
                // and alignment 0.5 shift it by 30.
                SetChildAlongAxis(*child, axis, start + (required - own) * alignmentOnAxis);
            }
        }
        return;
    }

    float position = axis == 0 ? padding().left : padding().top;
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred(axis);
    if (surplus > 0) {
        // With no flexible child, spare room shifts the whole block by the alignment. Otherwise it
        // is split by weight: 60 spare with weights 1 and 2 gives 20 and 40.
        if (totalFlexible(axis) == 0)
            position = GetStartOffset(axis, totalPreferred(axis) - combinedPadding);
        else
            flexibleMultiplier = surplus / totalFlexible(axis);
    }
    float minMaxLerp = 0;
    // Below the preferred total, children give up the same fraction of their range: minimum 100,
    // preferred 200 and size 150 give 0.5. At or below the minimum it is 0, so they keep their
    // minimum sizes and can overflow. Equal totals skip a division by zero.
    if (totalMin(axis) != totalPreferred(axis))
        minMaxLerp = Mathf::Clamp01((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)));
    for (RectTransform* child : rectChildren()) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(*child, axis, position + (childSize - own) * alignmentOnAxis);
        }
        position += childSize + _spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r("_spacing", _spacing)("_childControlWidth", _childControlWidth)("_childControlHeight",
                                                                      _childControlHeight);
    r("_childForceExpandWidth", _childForceExpandWidth)("_childForceExpandHeight", _childForceExpandHeight);
}

}  // namespace engine
