/*
 * Works out the colour a graphic is drawn with and reaches its rectangle and canvas through the
 * object's RectTransform. The drawn colour multiplies the graphic's own colour, a fade tint and
 * the material's colour. A fade needs no per-frame update: CrossFadeColor records two end tints
 * and a start time, and CurrentTint interpolates from them whenever it is read.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return sceneObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

void Graphic::CrossFadeColor(Color tint, float seconds) {
    // Starts from the tint showing now, so a fade that interrupts another does not jump. This has
    // to be read before the fields below are overwritten.
    _tintFrom = seconds > 0 ? CurrentTint() : tint;
    _tintTo = tint;
    _fadeStart = Time::unscaledTime();
    _fadeSeconds = seconds > 0 ? seconds : 0;
}

Color Graphic::CurrentTint() const {
    float t = _fadeSeconds > 0 ? Mathf::Clamp01((Time::unscaledTime() - _fadeStart) / _fadeSeconds) : 1.0f;
    return Color::Lerp(_tintFrom, _tintTo, t);
}

Color Graphic::drawColor() const {
    Color tint = CurrentTint();
    if (_material) {
        Color m = _material->color();
        tint = {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a};
    }
    return {_color.r * tint.r, _color.g * tint.g, _color.b * tint.b, _color.a * tint.a};
}

bool Graphic::HitTest(Vector2 screen) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

bool Graphic::BindFloat(std::string_view property, FloatProperty& out) {
    float Color::*channel = nullptr;
    if (property == "color.r")
        channel = &Color::r;
    else if (property == "color.g")
        channel = &Color::g;
    else if (property == "color.b")
        channel = &Color::b;
    else if (property == "color.a" || property == "alpha")
        channel = &Color::a;
    else
        return false;
    // The callbacks hold a raw this, so they must not outlive the graphic.
    out = {[this, channel] { return _color.*channel; }, [this, channel](float v) { _color.*channel = v; }};
    return true;
}

void Graphic::Reflect(Reflector& r) {
    r("_color", _color)("_raycastTarget", _raycastTarget)("_material", _material);
}

}  // namespace engine
