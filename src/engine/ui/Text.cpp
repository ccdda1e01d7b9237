/*
 * Turns a label's string and settings into laid-out lines, draws those lines into one texture and
 * hands it to the painter as a single quad. LayoutAt is the shared step: size queries, line
 * queries and Paint go through it, and it reuses a stored layout while width and pixel scale still
 * match. Paint keeps the texture under its own set of keys, so an unchanged label is not drawn
 * again. Layouts and textures are in pixels, while rectangles and reported sizes are in canvas
 * units, so values are divided by PixelsPerUnit on the way out.
 */
#include "engine/ui/Text.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIPainter.h"

namespace engine {

MV_REGISTER_COMPONENT(Text);

// Two layout slots let the unwrapped measurement for the preferred width live beside the wrapped
// layout used for height and painting, so neither evicts the other.
struct Text::Cache {
    struct Entry {
        bool valid = false;
        float width = 0;
        float ppu = 0;
        TextLayout layout;
    };
    Entry unwrapped;
    Entry wrapped;
    // What the texture was drawn for.
    bool textureValid = false;
    int textureWidth = 0;
    int textureLines = 0;
    float texturePpu = 0;
    Color textureColor;
};

Text::Text() : _cache(std::make_unique<Cache>()) {}
Text::~Text() = default;

void Text::Invalidate() {
    LayoutRebuilder::SettingsChanged();  // the sizes it asks for may differ now
    _cache->unwrapped.valid = false;
    _cache->wrapped.valid = false;
    _cache->textureValid = false;
}

void Text::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Invalidate();
}

void Text::set_font(std::shared_ptr<FontAsset> font) {
    _font = std::move(font);
    Invalidate();
}

void Text::set_fontSize(float size) {
    _fontSize = std::max(0.0f, size);
    Invalidate();
}

void Text::set_bold(bool bold) {
    _bold = bold;
    Invalidate();
}

void Text::set_alignment(TextAnchor alignment) {
    _alignment = alignment;
    Invalidate();
}

void Text::set_richText(bool richText) {
    _richText = richText;
    Invalidate();
}

void Text::set_wrap(bool wrap) {
    _wrap = wrap;
    Invalidate();
}

void Text::set_lineSpacing(float spacing) {
    _lineSpacing = spacing;
    Invalidate();
}

// The result is above zero even without a canvas, because callers divide by it.
float Text::PixelsPerUnit() const {
    Canvas* c = canvas();
    float ppu = c ? c->TextPixelsPerUnit() : 1.0f;
    return ppu > 0 ? ppu : 1.0f;
}

float Text::CurrentWidth() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect().width : 0.0f;
}

// The returned reference points into the cache, so a later call that refills the same slot changes
// what it shows.
const TextLayout& Text::LayoutAt(float width) {
    float ppu = PixelsPerUnit();
    bool unwrapped = !_wrap || width <= 0;
    Cache::Entry& entry = unwrapped ? _cache->unwrapped : _cache->wrapped;
    if (entry.valid && entry.ppu == ppu && (unwrapped || entry.width == width)) return entry.layout;
    TextSettings settings;
    settings.font = _font;
    settings.fontSize = _fontSize;
    settings.bold = _bold;
    Color base = drawColor();
    base.a = 1;  // the label's alpha tints the drawn picture, so fades need no new picture
    settings.color = base;
    // Only the column matters here, for example MiddleRight is 5 and 5 % 3 = 2, giving Right. The
    // row is applied when Paint places the quad.
    int column = static_cast<int>(_alignment) % 3;
    settings.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    settings.richText = _richText;
    settings.wrap = !unwrapped;
    settings.lineSpacing = _lineSpacing;
    settings.width = unwrapped ? 0 : width;
    settings.pixelsPerUnit = ppu;
    TextGenerator::Layout(_text, settings, entry.layout);
    entry.valid = true;
    entry.width = width;
    entry.ppu = ppu;
    return entry.layout;
}

void Text::CalculateLayoutInputHorizontal() {}
void Text::CalculateLayoutInputVertical() {}

float Text::preferredWidth() const {
    auto* self = const_cast<Text*>(this);
    return static_cast<float>(self->LayoutAt(0).maxWidth) / PixelsPerUnit();
}

// The height depends on the rectangle's current width, so a layout pass has to settle the width
// before this value means anything.
float Text::preferredHeight() const {
    auto* self = const_cast<Text*>(this);
    return static_cast<float>(self->LayoutAt(CurrentWidth()).height) / PixelsPerUnit();
}

const std::vector<TextLineInfo>& Text::lines() {
    const TextLayout& layout = LayoutAt(CurrentWidth());
    float ppu = PixelsPerUnit();
    _lines.clear();
    for (const TextLine& line : layout.lines)
        _lines.push_back({line.top / ppu, line.advance / ppu, line.width / ppu});
    return _lines;
}

int Text::missingGlyphCount() {
    return LayoutAt(CurrentWidth()).missingGlyphs;
}

void Text::Paint(UIPainter& painter, const Rect& area) {
    Color tint = drawColor();
    Color rgb = tint;
    rgb.a = 1;
    // Colours are baked into the layout's runs as well as the texture, so a new colour drops both.
    // This bypasses Invalidate, which would also report a settings change to the layout system.
    if (rgb != _cache->textureColor) {
        _cache->unwrapped.valid = _cache->wrapped.valid = false;
        _cache->textureValid = false;
    }
    const TextLayout& full = LayoutAt(area.width);
    float ppu = PixelsPerUnit();
    if (full.lines.empty()) return;

    // Lines that fit, unless the text may run below its rectangle (the first line always shows).
    int shown = static_cast<int>(full.lines.size());
    if (!_verticalOverflow) {
        int limit = static_cast<int>(std::floor(area.height * ppu + 0.5f));
        shown = 1;
        while (shown < static_cast<int>(full.lines.size()) &&
               full.lines[static_cast<size_t>(shown)].top + full.lines[static_cast<size_t>(shown)].natural <=
                   limit)
            ++shown;
    }
    // Text wider than the rectangle, as with wrapping off, gets a wider picture instead of being
    // clipped at the sides.
    int width = std::max(static_cast<int>(std::lround(area.width * ppu)), full.maxWidth);
    if (!_cache->textureValid || _cache->textureWidth != width || _cache->textureLines != shown ||
        _cache->texturePpu != ppu) {
        SDL_Surface* surface = nullptr;
        if (shown == static_cast<int>(full.lines.size())) {
            surface = TextGenerator::Render(full, width);
        } else {
            TextLayout cut = full;
            cut.lines.resize(static_cast<size_t>(shown));
            // The shorter height sizes the surface and so also decides where the cut text sits
            // vertically.
            cut.height = cut.lines.back().top + cut.lines.back().natural;
            surface = TextGenerator::Render(cut, width);
        }
        _texture = surface ? Texture2D::FromSurface(*surface) : nullptr;
        if (surface) SDL_FreeSurface(surface);
        // Set even when rendering gave no surface, so a failed draw is not repeated until one of
        // the keys changes.
        _cache->textureValid = true;
        _cache->textureWidth = width;
        _cache->textureLines = shown;
        _cache->texturePpu = ppu;
        _cache->textureColor = rgb;
    }
    if (!_texture) return;
    float w = static_cast<float>(_texture->width()) / ppu;
    float h = static_cast<float>(_texture->height()) / ppu;
    // Excess width spills according to the column: a 300 wide picture in a 200 wide area starts 50
    // further left when centred and 100 further left when right-aligned.
    float x = area.xMin() - (w - area.width) * AnchorColumn(_alignment);
    float top = area.yMax() - (area.height - h) * AnchorRow(_alignment);
    Color alphaOnly{1, 1, 1, tint.a};
    painter.Quad({x, top - h, w, h}, alphaOnly, _texture.get());
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("_text", _text)("_font", _font)("_fontSize", _fontSize)("_bold", _bold)("_alignment", _alignment);
    r("_richText", _richText)("_wrap", _wrap)("_verticalOverflow", _verticalOverflow)("_lineSpacing",
                                                                                      _lineSpacing);
    // Reading writes the fields directly and bypasses the setters, so the caches must be dropped
    // here.
    if (r.reading()) Invalidate();
}

}  // namespace engine
