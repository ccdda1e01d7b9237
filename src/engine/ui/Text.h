#pragma once
// A rich-text label drawn with SDL2_ttf. The text wraps at its rectangle's width (or runs on
// with `_wrap` off), sits in the rectangle by `_alignment`, and below the rectangle is either
// drawn on (`_verticalOverflow` true) or cut at the last whole line. Characters the font lacks
// come from its fallbacks, then from the default font chain (Noto Sans, Noto Sans CJK), so one
// label can hold any of the game's languages. Tags: see TextGenerator.h (bold, size, font,
// align, line-height, color, br); `_richText` off shows them as written.
//
//   {"type": "Text", "_text": "<b>Score</b>", "_font": "fonts/NotoSans", "_fontSize": 48,
//    "_alignment": 4, "_color": [1, 1, 1, 1]}
//
// As a layout element its preferred width is the longest line unwrapped and its preferred
// height that of the lines at its current width. `_fontSize` and every length are canvas units.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class FontAsset;
class Texture2D;

struct TextLineInfo {
    /// Canvas units, from the text's top.
    float top = 0;
    /// To the next line's top (the line height in force at the line's end).
    float height = 0;
    float width = 0;
};

class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return _text; }
    void set_text(std::string text);
    const std::shared_ptr<FontAsset>& font() const { return _font; }
    void set_font(std::shared_ptr<FontAsset> font);
    float fontSize() const { return _fontSize; }
    void set_fontSize(float size);
    bool bold() const { return _bold; }
    void set_bold(bool bold);
    TextAnchor alignment() const { return _alignment; }
    void set_alignment(TextAnchor alignment);
    bool richText() const { return _richText; }
    void set_richText(bool richText);
    bool wrap() const { return _wrap; }
    void set_wrap(bool wrap);
    bool verticalOverflow() const { return _verticalOverflow; }
    void set_verticalOverflow(bool overflow) { _verticalOverflow = overflow; }
    float lineSpacing() const { return _lineSpacing; }
    void set_lineSpacing(float spacing);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

    /// The lines as laid out at the current width (after a layout pass or a forced rebuild).
    const std::vector<TextLineInfo>& lines();
    /// Characters drawn with a missing-glyph box for want of a font that has them.
    int missingGlyphCount();
    /// The picture of the text as drawn last (nullptr before it has been drawn, or when empty).
    const std::shared_ptr<Texture2D>& renderedTexture() const { return _texture; }

    void Reflect(Reflector& r) override;
    void Paint(UIPainter& painter, const Rect& area) override;

private:
    struct Cache;
    void Invalidate();
    /// The layout at `width` canvas units (0 or no wrapping: unwrapped) for the canvas's pixel size.
    const struct TextLayout& LayoutAt(float width);
    float PixelsPerUnit() const;
    float CurrentWidth() const;

    std::string _text;
    std::shared_ptr<FontAsset> _font;
    float _fontSize = 36;
    bool _bold = false;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    bool _wrap = true;
    bool _verticalOverflow = true;
    float _lineSpacing = 1;

    std::unique_ptr<Cache> _cache;
    std::shared_ptr<Texture2D> _texture;
    std::vector<TextLineInfo> _lines;
};

}  // namespace engine
