/*
 * Sizes a text and a sprite from the zoom level, each by its own curve and base value.
 */
#include "map/LondonScalableMapObject.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(LondonScalableMapObject);

void LondonScalableMapObject::Reflect(engine::Reflector& r) {
    r("text", _text)("baseTextSize", _baseTextSize)("textSizeCurve", _textSizeCurve)("sprite", _sprite)(
        "baseSpriteScale", _baseSpriteScale)("spriteScaleCurve", _spriteScaleCurve);
}

void LondonScalableMapObject::SetZoomLevel(float zoomLevel) {
    // Either target may be unset. With the defaults the curve runs from 0.5 to 1, so the text goes
    // from 17.5 at level 0 to 35 at level 1.
    if (engine::Text* text = _text.get())
        text->set_fontSize(_textSizeCurve.Evaluate(zoomLevel) * _baseTextSize);
    if (engine::SpriteRenderer* sprite = _sprite.get()) {
        const float s = _baseSpriteScale * _spriteScaleCurve.Evaluate(zoomLevel);
        sprite->transform().set_localScale({s, s, 0});
    }
}

}  // namespace morvella
