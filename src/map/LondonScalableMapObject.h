#pragma once
// An early city label: its text's size and its sprite's scale follow curves of the zoom
// level. Nothing drives it; the sprite's z scale is 0.
//
//   {"type": "LondonScalableMapObject", "text": "Label", "sprite": "Icon"}

#include "engine/animation/AnimationCurve.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "map/BaseScalableMapObject.h"

namespace morvella {

class LondonScalableMapObject : public BaseScalableMapObject {
public:
    void SetZoomLevel(float zoomLevel) override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Text> _text;
    float _baseTextSize = 35;
    engine::AnimationCurve _textSizeCurve = engine::AnimationCurve::EaseInOut(0, 0.5f, 1, 1);
    engine::Ref<engine::SpriteRenderer> _sprite;
    float _baseSpriteScale = 1;
    engine::AnimationCurve _spriteScaleCurve = engine::AnimationCurve::EaseInOut(0, 0.5f, 1, 1);
};

}  // namespace morvella
