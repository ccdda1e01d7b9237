#pragma once
// Sizes a rectangle to a label's preferred size plus a margin (x for the width, y for the
// height), width first; the text-area dialog fits its content with it. Without a rectangle
// it sizes the label's own.
//
//   {"type": "TMPTextAreaSizeFitter", "rectTransform": "Area", "target": "Area/Text", "padding": [20, 10]}

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace morvella {

class TMPTextAreaSizeFitter : public engine::Component {
public:
    engine::Text* target() const { return _target.get(); }
    void set_target(engine::Text* target) { _target = target; }
    void set_rectTransform(engine::RectTransform* rect) { _rectTransform = rect; }
    void set_padding(engine::Vector2 padding) { _padding = padding; }

    /// The width, then the height.
    void Fit();
    /// Width = preferred width + padding.x; the height stays.
    void FitHorizontalSize();
    /// Height = preferred height + padding.y; the width stays.
    void FitVerticalSize();

    void Reflect(engine::Reflector& r) override;

private:
    engine::RectTransform* FittedRect() const;

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Text> _target;
    engine::Vector2 _padding{0, 0};
};

}  // namespace morvella
