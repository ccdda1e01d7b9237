#pragma once
// Engine-private: turns a text (rich-text tags and all) into laid-out lines of runs, each run
// one font face, size and colour, and draws them into a picture. Sizes are measured in the
// pixels the text is drawn at (canvas units times pixelsPerUnit).
//
// Tags: <b>, <size=20>, <size=130%>, <size=+4>, <font="Name">, <align=left|center|right>,
// <line-height=30>, <line-height=50%>, <line-height=1em>, <color=#RRGGBB[AA]> or a colour
// name, <br>, each closed by </name>. A tag that is not one of these shows as written.
// <align> and <line-height> hold for the lines that follow; a line's alignment is the one in
// force at its first character, and the height to the next line the one in force at its end.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

class FontAsset;

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct TextSettings {
    std::shared_ptr<FontAsset> font;
    float fontSize = 36;
    bool bold = false;
    Color color = Color::white();
    TextAlign align = TextAlign::Left;
    bool richText = true;
    bool wrap = true;
    /// Times the font's own line height.
    float lineSpacing = 1;
    /// Wrapping width in canvas units; 0 or less: no wrapping.
    float width = 0;
    float pixelsPerUnit = 1;
};

struct TextRun {
    TTF_Font* face = nullptr;
    bool emboldened = false;
    std::string text;
    std::uint32_t color = 0xFFFFFFFF;  // ARGB
    int x = 0;                         // pixels from the line's start
    int faceAscent = 0;
};

struct TextLine {
    int width = 0;  // pixels, trailing spaces left out
    int top = 0;    // pixels from the text's top
    int ascent = 0;
    int natural = 0;  // the fonts' own line height times the line spacing
    int advance = 0;  // to the next line's top
    TextAlign align = TextAlign::Left;
    std::vector<TextRun> runs;
};

struct TextLayout {
    std::vector<TextLine> lines;
    int maxWidth = 0;
    int height = 0;
    /// Characters no font in the chain has (drawn as the font's missing-glyph box).
    int missingGlyphs = 0;
};

class TextGenerator {
public:
    static void Layout(const std::string& text, const TextSettings& settings, TextLayout& out);
    /// A picture `width` pixels wide (lines aligned within it) and as high as the text;
    /// nullptr for an empty layout. The caller frees it.
    static SDL_Surface* Render(const TextLayout& layout, int width);
};

}  // namespace engine
