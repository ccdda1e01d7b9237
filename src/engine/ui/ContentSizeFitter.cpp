/*
 * Sizes the object's own rectangle from the size its content reports: both layout passes lead to
 * Fit, which picks that axis's mode, measures and writes the result.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

MV_REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Fit(int axis) {
    FitMode fit = axis == 0 ? _horizontalFit : _verticalFit;
    RectTransform* rt = sceneObject()->GetComponent<RectTransform>();
    // An unconstrained axis keeps the size it has.
    if (fit == FitMode::Unconstrained || !rt) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                         : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

}  // namespace engine
