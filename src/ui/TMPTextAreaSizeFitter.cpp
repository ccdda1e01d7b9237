/*
 * Measures the target label and sets the size of one rectangle from it, one axis at a time.
 * Nothing here runs by itself: after a text change the owner has to call Fit again.
 */
#include "ui/TMPTextAreaSizeFitter.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TMPTextAreaSizeFitter);

void TMPTextAreaSizeFitter::Reflect(engine::Reflector& r) {
    r("rectTransform", _rectTransform)("target", _target)("padding", _padding);
}

// The height is read after the width is set, so a preferred height that depends on the width is
// measured at the new one.
void TMPTextAreaSizeFitter::Fit() {
    FitHorizontalSize();
    FitVerticalSize();
}

// The assigned rectangle wins; otherwise the label's own is used, and null means there is neither.
engine::RectTransform* TMPTextAreaSizeFitter::FittedRect() const {
    if (engine::RectTransform* rect = _rectTransform.get()) return rect;
    engine::Text* text = _target.get();
    return text ? text->sceneObject()->GetComponent<engine::RectTransform>() : nullptr;
}

void TMPTextAreaSizeFitter::FitHorizontalSize() {
    engine::RectTransform* rect = FittedRect();
    engine::Text* text = _target.get();
    if (!rect || !text) return;
    // The padding is added once, not per side: a preferred width of 200 with padding.x 20 gives
    // 220.
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, text->preferredWidth() + _padding.x);
}

void TMPTextAreaSizeFitter::FitVerticalSize() {
    engine::RectTransform* rect = FittedRect();
    engine::Text* text = _target.get();
    if (!rect || !text) return;
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, text->preferredHeight() + _padding.y);
}

}  // namespace morvella
