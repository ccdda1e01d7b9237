#pragma once
// The base of everything an interface draws (images, texts) and of what only takes pointer
// hits. A graphic fills its object's RectTransform; it is hit by a pointer inside that
// rectangle when `_raycastTarget` is set. Its colour is animatable ("color.r/g/b/a", "alpha").
// An optional shared material (a text's style) tints it with the material's colour.

#include <memory>

#include "engine/animation/AnimationTarget.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class UIPainter;

class Graphic : public Component, public AnimationTarget {
public:
    Color color() const { return _color; }
    void set_color(Color color) { _color = color; }
    bool raycastTarget() const { return _raycastTarget; }
    void set_raycastTarget(bool target) { _raycastTarget = target; }
    /// The shared material drawn with (null: none); changing it changes every graphic that uses it.
    const std::shared_ptr<Material>& material() const { return _material; }
    void set_material(std::shared_ptr<Material> material) { _material = std::move(material); }

    /// Fades the tint the graphic is drawn with (its colour times the tint) to `tint` over
    /// `seconds` of real time; controls show their states this way.
    void CrossFadeColor(Color tint, float seconds);
    /// Its colour times the tint (and the material's colour), now.
    Color drawColor() const;

    /// The RectTransform of its object (nullptr when the object has none).
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    /// Whether `screen` falls on this graphic (inside its rectangle by default).
    virtual bool HitTest(Vector2 screen) const;

    bool BindFloat(std::string_view property, FloatProperty& out) override;
    void Reflect(Reflector& r) override;

    /// Engine-private: draws into `area` (its rectangle, element space).
    virtual void Paint(UIPainter& painter, const Rect& area) {}

private:
    Color CurrentTint() const;

    Color _color = Color::white();
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
    Color _tintFrom = Color::white();
    Color _tintTo = Color::white();
    float _fadeStart = 0;
    float _fadeSeconds = 0;
};

}  // namespace engine
