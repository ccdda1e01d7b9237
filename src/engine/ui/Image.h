#pragma once
// A sprite (or, without one, a plain colour) filling its rectangle.
//
// Types: Simple (0) stretches the sprite over the rectangle (kept in shape inside it with
// `_preserveAspect`); Sliced (1) keeps the corners of `_border` (sprite pixels) at their size
// and stretches the edges and the middle; Filled (2) shows `_fillAmount` (0..1) of it, cut
// horizontally (0) or vertically (1) from the left or bottom (`_fillOrigin` 0) or from the
// right or top (1). At 100 sprite pixels per unit a sprite pixel is a canvas unit.
//
//   {"type": "Image", "_sprite": "sprites/Panel", "_type": 1, "_border": {"left": 12, "right": 12, "top": 12,
//   "bottom": 12}}
//
// Animatable: "color.*", "alpha", "fillAmount" and "sprite" (an asset path).

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Sprite;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic, public ILayoutElement {
public:
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void set_sprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    ImageType type() const { return _type; }
    void set_type(ImageType type) { _type = type; }
    bool preserveAspect() const { return _preserveAspect; }
    void set_preserveAspect(bool preserve) { _preserveAspect = preserve; }
    const RectOffset& border() const { return _border; }
    void set_border(const RectOffset& border) { _border = border; }
    FillMethod fillMethod() const { return _fillMethod; }
    void set_fillMethod(FillMethod method) { _fillMethod = method; }
    float fillAmount() const { return _fillAmount; }
    void set_fillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }
    int fillOrigin() const { return _fillOrigin; }
    void set_fillOrigin(int origin) { _fillOrigin = origin; }

    /// Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;

    bool BindFloat(std::string_view property, FloatProperty& out) override;
    bool BindAsset(std::string_view property, AssetProperty& out) override;
    void Reflect(Reflector& r) override;
    void Paint(UIPainter& painter, const Rect& area) override;

private:
    Vector2 NativeSize() const;

    std::shared_ptr<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    RectOffset _border;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1;
    int _fillOrigin = 0;
};

}  // namespace engine
