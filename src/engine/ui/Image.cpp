/*
 * Draws a sprite or a plain colour as quads and offers the sprite's native size to layout as the
 * preferred size. Paint takes the tint from Graphic and the texture region from the sprite. A
 * sliced sprite is drawn as nine quads and returns early; everything else ends in one quad, whose
 * rectangle and texture region are adjusted beforehand.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPainter.h"

namespace engine {

MV_REGISTER_COMPONENT(Image);

namespace {

/// The sprite's region of its texture as fractions (v down from the top row).
Rect SpriteUv(const Sprite& sprite) {
    // The texture is dereferenced unchecked, so callers must test it first. A region 32 pixels
    // wide at x 64 in a 256-pixel texture gives x 0.25 and width 0.125.
    const auto& texture = sprite.texture();
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    const RectInt& r = sprite.rect();
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace

Vector2 Image::NativeSize() const {
    if (!_sprite || !_sprite->texture()) return {};
    // At 50 pixels per unit the scale is 2, so 64 sprite pixels become 128 canvas units. A setting
    // of 0 or less counts as 100, which avoids dividing by zero.
    float scale = 100.0f / (_sprite->pixelsPerUnit() > 0 ? _sprite->pixelsPerUnit() : 100.0f);
    return {_sprite->rect().width * scale, _sprite->rect().height * scale};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !_sprite) return;
    Vector2 size = NativeSize();
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(size);
}

float Image::preferredWidth() const {
    // Without a sprite the answer is 0, which still counts as a say in layout; a negative value
    // would not.
    return _sprite ? NativeSize().x : 0;
}
float Image::preferredHeight() const {
    return _sprite ? NativeSize().y : 0;
}

bool Image::BindFloat(std::string_view property, FloatProperty& out) {
    if (property == "fillAmount") {
        // Animated values go through the setter, so they are clamped to 0..1.
        out = {[this] { return _fillAmount; }, [this](float v) { set_fillAmount(v); }};
        return true;
    }
    return Graphic::BindFloat(property, out);
}

bool Image::BindAsset(std::string_view property, AssetProperty& out) {
    if (property != "sprite") return false;
    // An empty path stands for no sprite in both directions.
    out = {[this] { return _sprite ? _sprite->assetPath() : std::string(); },
           [this](const std::string& path) { _sprite = path.empty() ? nullptr : Sprite::TryGet(path); }};
    return true;
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("_sprite", _sprite)("_type", _type)("_preserveAspect", _preserveAspect)("_border", _border);
    r("_fillMethod", _fillMethod)("_fillAmount", _fillAmount)("_fillOrigin", _fillOrigin);
    // Clamps a loaded amount the same way as one set from code.
    if (r.reading()) set_fillAmount(_fillAmount);
}

void Image::Paint(UIPainter& painter, const Rect& area) {
    Color tint = drawColor();
    Texture* texture = _sprite && _sprite->texture() ? _sprite->texture().get() : nullptr;
    Rect uv = texture ? SpriteUv(*_sprite) : Rect{0, 0, 1, 1};

    // Without a texture there is nothing to slice, so the image falls through to the single plain
    // quad.
    if (_type == ImageType::Sliced && texture) {
        float scale = 100.0f / (_sprite->pixelsPerUnit() > 0 ? _sprite->pixelsPerUnit() : 100.0f);
        float left = _border.left * scale, right = _border.right * scale;
        float bottom = _border.bottom * scale, top = _border.top * scale;
        // Borders larger than the rectangle shrink together.
        float fx = left + right > area.width && left + right > 0 ? area.width / (left + right) : 1.0f;
        // Each axis shrinks on its own: top and bottom of 30 in a height of 40 scale by 40 / 60 to
        // 20 each, leaving the middle row empty instead of negative.
        float fy = top + bottom > area.height && top + bottom > 0 ? area.height / (top + bottom) : 1.0f;
        left *= fx, right *= fx, bottom *= fy, top *= fy;
        const RectInt& px = _sprite->rect();
        float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        const float xs[4] = {area.xMin(), area.xMin() + left, area.xMax() - right, area.xMax()};
        const float ys[4] = {area.yMin(), area.yMin() + bottom, area.yMax() - top, area.yMax()};
        // Texture cuts use the border in sprite pixels, not the scaled and shrunken sizes above,
        // so a shrunken corner still shows its whole picture.
        const float us[4] = {px.x / tw, (px.x + _border.left) / tw, (px.x + px.width - _border.right) / tw,
                             (px.x + px.width) / tw};
        // v runs down from the texture's top row: the rectangle's bottom is the region's last row.
        const float vs[4] = {(px.y + px.height) / th, (px.y + px.height - _border.bottom) / th,
                             (px.y + _border.top) / th, px.y / th};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                Rect part = Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]);
                // The values in vs fall as j rises, so the part's smaller v is at j + 1 and the
                // height stays positive.
                Rect partUv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
                painter.Quad(part, tint, texture, partUv);
            }
        return;
    }

    Rect target = area;
    if (_preserveAspect && texture && _type == ImageType::Simple) {
        Vector2 native = NativeSize();
        if (native.x > 0 && native.y > 0) {
            float aspect = native.x / native.y;
            // The area is wider than the sprite, so height sets the limit: a square sprite in a
            // 200 by 100 area becomes 100 wide, with 50 free on each side.
            if (area.width / area.height > aspect) {
                float w = area.height * aspect;
                target = {area.center().x - w / 2, area.y, w, area.height};
            } else {
                float h = area.width / aspect;
                target = {area.x, area.center().y - h / 2, area.width, h};
            }
        }
    }
    if (_type == ImageType::Filled) {
        float f = _fillAmount;
        if (f <= 0) return;
        if (_fillMethod == FillMethod::Horizontal) {
            float w = target.width * f;
            float uw = uv.width * f;
            if (_fillOrigin == 0) {
                target.width = w;
                uv.width = uw;
            } else {
                target.x = target.xMax() - w;
                target.width = w;
                // The region is cut by the same fraction as the rectangle, so the sprite is
                // uncovered and not squeezed: 0.25 from the right turns u 0..1 into 0.75..1.
                uv.x = uv.x + uv.width - uw;
                uv.width = uw;
            }
        } else {
            float h = target.height * f;
            float vh = uv.height * f;
            if (_fillOrigin == 0) {  // from the bottom: keep the region's lower rows
                target.height = h;
                uv.y = uv.y + uv.height - vh;
                uv.height = vh;
            } else {
                target.y = target.yMax() - h;
                target.height = h;
                // Filling from the top keeps the region's upper rows, so its start stays put and
                // only the height shrinks.
                uv.height = vh;
            }
        }
    }
    painter.Quad(target, tint, texture, uv);
}

}  // namespace engine
