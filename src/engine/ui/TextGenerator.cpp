/*
 * Lays out tagged text as positioned runs of glyphs and draws such a layout into an SDL surface.
 * Layout first has Parser turn the string into characters that point at styles, then FaceChooser
 * picks a font face for each character, and neighbours that match are joined into measured
 * segments. Those segments are placed on lines, wrapped at the width limit, and closed one line at
 * a time with their height, alignment and runs. Render later walks the finished lines and blends
 * each run onto a transparent picture. Positions are whole pixels, reached by multiplying canvas
 * units by the pixel scale.
 */
#include "engine/ui/TextGenerator.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

const Logger log{"ui"};

// The kind decides how value is read: canvas units, a fraction of the line's natural height (120%
// is stored as 1.2), or a multiple of the font size.
struct LineHeight {
    enum Kind { None, Units, Percent, Em } kind = None;
    float value = 0;
};

// The font pointer does not own its font. The settings or the Parser's _held set keep it alive, so
// styles must not be used after those are gone.
struct Style {
    FontAsset* font = nullptr;
    float size = 36;
    bool bold = false;
    std::uint32_t color = 0xFFFFFFFF;
    TextAlign align = TextAlign::Left;
    LineHeight lineHeight;
};

// The style is an index into the styles vector, which stays valid while that vector grows.
struct Char {
    char32_t c;
    int style;
};

// Equality decides whether neighbouring characters can share a segment, so emboldening counts as
// part of the face. A null face means nothing can be measured or drawn.
struct Face {
    TTF_Font* face = nullptr;
    bool emboldened = false;
    bool operator==(const Face&) const = default;
};

enum class Class { Space, Wide, Word, Break };

// Channels are clamped and then rounded, so (1, 0.5, 0, 1) becomes 0xFFFF8000, with 127.5 rounding
// up to 128.
std::uint32_t ToArgb(Color c) {
    auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

Class Classify(char32_t c) {
    if (c == '\n') return Class::Break;
    // The ideographic space U+3000 lies inside the first range of IsWide, so it has to be caught
    // here before that test.
    if (c == ' ' || c == '\t' || c == 0x3000) return Class::Space;
    return IsWide(c) ? Class::Wide : Class::Word;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Stripping quotes as well as spaces lets a tag value be written bare or quoted, so color="red"
// and color=red read the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

// The whole string has to be a finite number: "12" passes, while "12px", an empty string and "inf"
// fail. The copy supplies the terminating zero that strtof needs and a string_view lacks.
bool ParseNumber(std::string_view s, float& out) {
    std::string text(s);
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end && end != text.c_str() && *end == '\0' && std::isfinite(out);
}

bool ParseColor(std::string_view v, std::uint32_t& out) {
    static const std::pair<const char*, std::uint32_t> kNamed[] = {
        {"white", 0xFFFFFFFF}, {"black", 0xFF000000},  {"red", 0xFFFF0000},    {"green", 0xFF00FF00},
        {"blue", 0xFF0000FF},  {"yellow", 0xFFFFFF00}, {"orange", 0xFFFF8000}, {"purple", 0xFFA020F0},
    };
    std::string lower = Lower(v);
    for (auto& [name, argb] : kNamed)
        if (lower == name) {
            out = argb;
            return true;
        }
    // Seven characters are #RRGGBB and nine are #RRGGBBAA, counting the hash sign.
    if (lower.size() != 7 && lower.size() != 9) return false;
    if (lower[0] != '#') return false;
    std::uint32_t value = 0;
    for (size_t i = 1; i < lower.size(); ++i) {
        char c = lower[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // Alpha comes last in the text but highest in the packed value, so #FF800080 becomes
    // 0x80FF8000. The six-digit form is opaque.
    out = lower.size() == 7 ? (0xFF000000u | value) : ((value & 0xFF) << 24 | value >> 8);
    return true;
}

/// Reads the text into characters with styles, applying the tags it knows.
class Parser {
public:
    Parser(const TextSettings& settings, std::vector<Char>& chars, std::vector<Style>& styles)
        : _settings(settings), _chars(chars), _styles(styles) {
        Style base;
        base.font = settings.font.get();
        base.size = settings.fontSize;
        base.bold = settings.bold;
        base.color = ToArgb(settings.color);
        base.align = settings.align;
        _base = base;
        _current = base;
        // Index 0 is the base style, so text before the first tag has a style to point at.
        _styles.push_back(base);
    }

    void Run(const std::string& text) {
        std::string_view s = text;
        size_t i = 0;
        while (i < s.size()) {
            if (_settings.richText && s[i] == '<') {
                size_t close = s.find('>', i + 1);
                size_t nextOpen = s.find('<', i + 1);
                // A '<' followed by another '<' before any '>' is plain text, so in "a < b <b>c"
                // the first sign is kept and the second opens a tag. When Apply returns false the
                // sign is also kept as written.
                if (close != std::string_view::npos &&
                    (nextOpen == std::string_view::npos || close < nextOpen) &&
                    Apply(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            char32_t c = utf8::Next(s, i);
            // Dropping the carriage return makes "\r\n" count as one line break.
            if (c == '\r' || (c < 0x20 && c != '\n' && c != '\t')) continue;
            _chars.push_back({c, StyleIndex()});
        }
    }

private:
    int StyleIndex() {
        // A style is stored only when a character needs it, so "<b><size=20>x" adds one entry for
        // both tags.
        if (_dirty) {
            _styles.push_back(_current);
            _dirty = false;
        }
        return static_cast<int>(_styles.size()) - 1;
    }

    // Returns false for an unknown tag or an unusable value, before changing any state, so the
    // caller can show it as text. Size, font and colour keep stacks and bold keeps a depth, so
    // nested tags restore the outer value on closing.
    bool Apply(std::string_view tag) {
        size_t eq = tag.find('=');
        std::string name = Lower(Trim(tag.substr(0, eq)));
        std::string_view value = eq == std::string_view::npos ? std::string_view() : Trim(tag.substr(eq + 1));
        bool hasValue = eq != std::string_view::npos;
        if (name == "b" && !hasValue) {
            ++_boldDepth;
        } else if (name == "/b") {
            // A closing tag without an opening one is accepted and has no effect, here and for the
            // stacks below.
            if (_boldDepth > 0) --_boldDepth;
        } else if (name == "br" && !hasValue) {
            _chars.push_back({'\n', StyleIndex()});
            return true;
        } else if (name == "size" && hasValue) {
            float size = 0;
            if (!ParseSize(value, size)) return false;
            _sizes.push_back(size);
        } else if (name == "/size") {
            if (!_sizes.empty()) _sizes.pop_back();
        } else if (name == "font" && hasValue) {
            std::shared_ptr<FontAsset> font = FontAsset::FindByName(value);
            if (!font) {
                log.Warning("no font named '{}' for a <font> tag", value);
                // The font in force is pushed again so that the matching closing tag removes this
                // entry and not an outer one.
                _fonts.push_back(_fonts.empty() ? _base.font : _fonts.back());
            } else {
                // Styles hold a bare pointer, so the shared pointer is kept here for as long as
                // the parser lives.
                _held.insert(font);
                _fonts.push_back(font.get());
            }
        } else if (name == "/font") {
            if (!_fonts.empty()) _fonts.pop_back();
        } else if (name == "color" && hasValue) {
            std::uint32_t color = 0;
            if (!ParseColor(value, color)) return false;
            _colors.push_back(color);
        } else if (name == "/color") {
            if (!_colors.empty()) _colors.pop_back();
        } else if (name == "align" && hasValue) {
            std::string a = Lower(value);
            if (a == "left" || a == "justified" || a == "flush")
                _current.align = TextAlign::Left;
            else if (a == "center")
                _current.align = TextAlign::Center;
            else if (a == "right")
                _current.align = TextAlign::Right;
            else
                return false;
            _dirty = true;
            return true;
        } else if (name == "/align") {
            // Alignment and line height have no stack: closing returns straight to the base value,
            // even inside a nested tag. These branches return early because the recalculation
            // below does not concern them.
            _current.align = _base.align;
            _dirty = true;
            return true;
        } else if (name == "line-height" && hasValue) {
            LineHeight lh;
            if (!ParseLineHeight(value, lh)) return false;
            _current.lineHeight = lh;
            _dirty = true;
            return true;
        } else if (name == "/line-height") {
            _current.lineHeight = {};
            _dirty = true;
            return true;
        } else {
            return false;
        }
        // Each value is recomputed from its stack instead of undone, so tags may close in a
        // different order from the one they opened in.
        _current.bold = _base.bold || _boldDepth > 0;
        _current.size = _sizes.empty() ? _base.size : _sizes.back();
        _current.font = _fonts.empty() ? _base.font : _fonts.back();
        _current.color = _colors.empty() ? _base.color : _colors.back();
        _dirty = true;
        return true;
    }

    // Percent and em refer to the base size, while a sign refers to the size in force. With a base
    // of 40 inside <size=20>, "50%" gives 20, "1.5em" gives 60 and "+10" gives 30.
    bool ParseSize(std::string_view value, float& out) const {
        float current = _sizes.empty() ? _base.size : _sizes.back();
        float n = 0;
        if (!value.empty() && value.back() == '%') {
            if (!ParseNumber(value.substr(0, value.size() - 1), n)) return false;
            out = _base.size * n / 100.0f;
        } else if (value.size() > 2 && value.substr(value.size() - 2) == "em") {
            if (!ParseNumber(value.substr(0, value.size() - 2), n)) return false;
            out = _base.size * n;
        } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
            if (!ParseNumber(value, n)) return false;
            out = current + n;
        } else {
            if (!ParseNumber(value, n)) return false;
            out = n;
        }
        // Keeps a relative size such as "-100" from going negative, and caps very large ones.
        out = std::clamp(out, 0.0f, 4096.0f);
        return true;
    }

    // A bare number is in canvas units and is scaled to pixels later, when the line is closed.
    static bool ParseLineHeight(std::string_view value, LineHeight& out) {
        float n = 0;
        if (!value.empty() && value.back() == '%') {
            if (!ParseNumber(value.substr(0, value.size() - 1), n)) return false;
            out = {LineHeight::Percent, n / 100.0f};
        } else if (value.size() > 2 && value.substr(value.size() - 2) == "em") {
            if (!ParseNumber(value.substr(0, value.size() - 2), n)) return false;
            out = {LineHeight::Em, n};
        } else {
            if (!ParseNumber(value, n)) return false;
            out = {LineHeight::Units, n};
        }
        return true;
    }

    const TextSettings& _settings;
    std::vector<Char>& _chars;
    std::vector<Style>& _styles;
    Style _base, _current;
    bool _dirty = false;
    int _boldDepth = 0;
    std::vector<float> _sizes;
    std::vector<FontAsset*> _fonts;
    std::vector<std::uint32_t> _colors;
    std::set<std::shared_ptr<FontAsset>> _held;
};

// A stretch of characters with one class, face and style, measured as a unit. A style change
// inside a word starts a new segment without breakBefore, so the line is not broken there.
struct Segment {
    std::string text;
    Face face;
    int style = 0;
    Class cls = Class::Word;
    int width = 0;
    bool breakBefore = false;
};

/// The faces a style may draw with, in order: its font, the font's fallbacks, then the default chain.
class FaceChooser {
public:
    // The styles are held by reference and looked up by index, so they must outlive the chooser.
    FaceChooser(const std::vector<Style>& styles, float pixelsPerUnit)
        : _styles(styles), _ppu(pixelsPerUnit) {}

    // The list is built once per style and kept. References handed out stay valid as more styles
    // are added, because std::map does not move its elements.
    const std::vector<Face>& Candidates(int style) {
        auto it = _cache.find(style);
        if (it != _cache.end()) return it->second;
        const Style& s = _styles[static_cast<size_t>(style)];
        // Faces are opened at pixel size, for example 36 units at a scale of 1.5 is 54, and a size
        // of 0 still asks for one pixel.
        int px = std::max(1, static_cast<int>(std::lround(s.size * _ppu)));
        std::vector<Face> faces;
        std::set<const FontAsset*> visited;
        std::shared_ptr<FontAsset> fallback = FontAsset::Default();
        std::vector<const FontAsset*> order;
        Collect(s.font, visited, order);
        Collect(fallback.get(), visited, order);
        for (const FontAsset* font : order) {
            // A font with its own bold file uses it. Otherwise the regular file is taken and
            // marked for SDL_ttf to thicken, so the two are not combined.
            bool boldFace = s.bold && !font->boldFile().empty();
            std::string file = font->ResolvedFile(boldFace);
            // Fonts without a file or an openable face are skipped, so the list can be shorter
            // than the chain or empty.
            if (file.empty()) continue;
            TTF_Font* face =
                UIModule::Get().Face(file, boldFace ? font->boldFaceIndex() : font->faceIndex(), px);
            if (face) faces.push_back({face, s.bold && !boldFace});
        }
        return _cache[style] = std::move(faces);
    }

    /// The first candidate that has `c`; the first candidate (counted as missing) when none has.
    Face Choose(int style, char32_t c, bool& missing) {
        const std::vector<Face>& faces = Candidates(style);
        missing = false;
        // Without a single usable face the character counts as missing and gets a null face, which
        // takes no width and draws nothing.
        if (faces.empty()) {
            missing = true;
            return {};
        }
        for (const Face& f : faces)
            if (TTF_GlyphIsProvided32(f.face, c)) return f;
        missing = true;
        return faces.front();
    }

private:
    static void Collect(const FontAsset* font, std::set<const FontAsset*>& visited,
                        std::vector<const FontAsset*>& order) {
        // The visited set drops fonts already listed and also ends the recursion when fallbacks
        // refer back to each other.
        if (!font || !visited.insert(font).second) return;
        order.push_back(font);
        for (const auto& f : font->fallbacks()) Collect(f.get(), visited, order);
    }

    const std::vector<Style>& _styles;
    float _ppu;
    std::map<int, std::vector<Face>> _cache;
};

int Measure(const Face& face, const std::string& text) {
    if (!face.face || text.empty()) return 0;
    // The style is state on the face itself, which other segments may share, so it is set just for
    // this measurement and put back afterwards.
    TTF_SetFontStyle(face.face, face.emboldened ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    int w = 0, h = 0;
    TTF_SizeUTF8(face.face, text.c_str(), &w, &h);
    TTF_SetFontStyle(face.face, TTF_STYLE_NORMAL);
    return w;
}

/// Splits off the longest head of `segment` no wider than `available` (at least one character).
Segment SplitHead(Segment& segment, int available) {
    std::string_view s = segment.text;
    size_t i = 0, fit = 0;
    while (i < s.size()) {
        utf8::Next(s, i);
        // The prefix is measured whole instead of adding up characters, since kerning can change
        // the sum. With characters 10 wide and 35 available, the head takes three.
        if (fit > 0 && Measure(segment.face, std::string(s.substr(0, i))) > available) break;
        fit = i;
    }
    Segment head = segment;
    head.text = std::string(s.substr(0, fit));
    head.width = Measure(head.face, head.text);
    segment.text = std::string(s.substr(fit));
    segment.width = Measure(segment.face, segment.text);
    // The rest may start a new line even if the original segment could not.
    segment.breakBefore = true;
    return head;
}

// Blends straight into the target's pixels, which must be ARGB8888, and clips at its edges, so
// left and top may be negative.
void Composite(SDL_Surface* target, SDL_Surface* glyphs, int left, int top) {
    SDL_Surface* source = glyphs;
    if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
        source = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    // When the conversion fails, nothing is drawn and the target stays as it was.
    if (!source) return;
    for (int y = 0; y < source->h; ++y) {
        int ty = top + y;
        if (ty < 0 || ty >= target->h) continue;
        auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source->pixels) +
                                                           y * source->pitch);
        auto* dst =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + ty * target->pitch);
        for (int x = 0; x < source->w; ++x) {
            int tx = left + x;
            if (tx < 0 || tx >= target->w) continue;
            std::uint32_t s = src[x];
            std::uint32_t sa = s >> 24;
            if (sa == 0) continue;
            std::uint32_t d = dst[tx];
            std::uint32_t da = d >> 24;
            // Straight-alpha "over": the text picture keeps unpremultiplied colours.
            std::uint32_t oa = sa + da * (255 - sa) / 255;
            // Each colour is weighted by its alpha and divided by the resulting one. White at
            // alpha 128 over opaque black gives an alpha of 255 and a channel of 255 * 128 / 255 =
            // 128.
            auto mix = [&](int shift) {
                std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                return (sc * sa + dc * da * (255 - sa) / 255) / std::max<std::uint32_t>(oa, 1);
            };
            dst[tx] = oa << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
        }
    }
    // Only the converted copy is freed here; the glyph surface remains the caller's.
    if (source != glyphs) SDL_FreeSurface(source);
}

}  // namespace

void TextGenerator::Layout(const std::string& text, const TextSettings& settings, TextLayout& out) {
    // The caller may pass a layout that was filled before, so old lines and counts are cleared
    // first. Text without characters leaves it empty.
    out = {};
    std::vector<Char> chars;
    std::vector<Style> styles;
    std::shared_ptr<FontAsset> font = settings.font ? settings.font : FontAsset::Default();
    TextSettings resolved = settings;
    resolved.font = font;
    // The parser stays in scope until the layout is done, which keeps fonts named by tags alive
    // while styles point at them.
    Parser parser(resolved, chars, styles);
    parser.Run(text);
    if (chars.empty()) return;

    float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.0f;
    FaceChooser chooser(styles, ppu);

    // Characters into segments: break points fall before words, around wide (CJK) characters
    // and at line feeds.
    std::vector<Segment> segments;
    for (const Char& ch : chars) {
        Class cls = Classify(ch.c);
        bool missing = false;
        // Tabs and ideographic spaces are looked up, and later stored, as an ordinary space. A
        // line break needs no face.
        Face face = cls == Class::Break
                        ? Face{}
                        : chooser.Choose(ch.style, cls == Class::Space ? U' ' : ch.c, missing);
        if (missing && cls != Class::Space) ++out.missingGlyphs;
        // Wide characters are not joined, so each is its own segment and lines can break between
        // them.
        bool extend = !segments.empty() && cls != Class::Break && cls != Class::Wide &&
                      segments.back().cls == cls && segments.back().face == face &&
                      segments.back().style == ch.style;
        if (!extend) {
            Segment s;
            s.face = face;
            s.style = ch.style;
            s.cls = cls;
            if (!segments.empty() && cls != Class::Space && cls != Class::Break) {
                Class prev = segments.back().cls;
                // In "Hi 世界a" the breaks fall before 世, before 界 and before the a.
                s.breakBefore =
                    prev == Class::Space || prev == Class::Wide || prev == Class::Break || cls == Class::Wide;
            }
            segments.push_back(std::move(s));
        }
        if (cls == Class::Space)
            segments.back().text += ' ';
        else if (cls != Class::Break)
            utf8::Append(segments.back().text, ch.c);
    }
    // Widths are taken once the segments are complete, so kerning within a segment is included.
    for (Segment& s : segments) s.width = Measure(s.face, s.text);

    // Zero stands for no wrapping. A width of 200 units at a scale of 1.5 gives a limit of 300
    // pixels.
    int wrapWidth =
        settings.wrap && settings.width > 0 ? static_cast<int>(std::floor(settings.width * ppu + 0.5f)) : 0;

    struct Building {
        std::vector<Segment> segments;
        int x = 0;
        bool soft = false;  // began by wrapping
    } line;

    // Supplies the height of a line that has no drawable segment, such as a blank one, from the
    // style's first face.
    auto metricsOf = [&](int style, int& ascent, int& natural) {
        const std::vector<Face>& faces = chooser.Candidates(style);
        if (faces.empty()) return;
        ascent = std::max(ascent, TTF_FontAscent(faces.front().face));
        natural = std::max(natural, TTF_FontLineSkip(faces.front().face));
    };

    int top = 0;
    // Closes the line being built, stores it below the previous ones and starts an empty one. The
    // soft flag describes the new line, telling whether it began by wrapping.
    auto finish = [&](int endStyle, bool soft) {
        TextLine done;
        int natural = 0;
        int firstStyle = endStyle;
        for (const Segment& s : line.segments)
            if (s.face.face) {
                done.ascent = std::max(done.ascent, TTF_FontAscent(s.face.face));
                natural = std::max(natural, TTF_FontLineSkip(s.face.face));
            }
        // Read before trailing spaces are removed, so a line of spaces still takes its alignment
        // from its own first segment. An empty line uses the end style.
        if (!line.segments.empty()) firstStyle = line.segments.front().style;
        if (natural == 0) metricsOf(endStyle, done.ascent, natural);
        done.natural = static_cast<int>(std::lround(natural * settings.lineSpacing));
        const Style& end = styles[static_cast<size_t>(endStyle)];
        float px = end.size * ppu;
        switch (end.lineHeight.kind) {
            // The natural height is kept beside the advance: with 50 natural and a 120% line
            // height, the next line starts 60 lower while this one still counts as 50 high.
            case LineHeight::None:
                done.advance = done.natural;
                break;
            case LineHeight::Units:
                done.advance = static_cast<int>(std::lround(end.lineHeight.value * ppu));
                break;
            case LineHeight::Percent:
                done.advance = static_cast<int>(std::lround(end.lineHeight.value * done.natural));
                break;
            case LineHeight::Em:
                done.advance = static_cast<int>(std::lround(end.lineHeight.value * px));
                break;
        }
        done.align = styles[static_cast<size_t>(firstStyle)].align;
        while (!line.segments.empty() && line.segments.back().cls == Class::Space) line.segments.pop_back();
        // Positions are computed after trailing spaces are gone, so centred and right-aligned
        // lines do not shift because of them.
        int x = 0;
        for (Segment& s : line.segments) {
            // Spaces produce no run but still move x on, leaving the gap before the next word.
            if (s.cls != Class::Space && s.face.face)
                done.runs.push_back({s.face.face, s.face.emboldened, s.text,
                                     styles[static_cast<size_t>(s.style)].color, x,
                                     TTF_FontAscent(s.face.face)});
            x += s.width;
        }
        done.width = x;
        done.top = top;
        top += done.advance;
        out.maxWidth = std::max(out.maxWidth, done.width);
        out.lines.push_back(std::move(done));
        line = {};
        line.soft = soft;
    };

    for (size_t i = 0; i < segments.size(); ++i) {
        // A copy is taken because splitting and moving change the segment.
        Segment seg = segments[i];
        if (seg.cls == Class::Break) {
            finish(seg.style, false);
            continue;
        }
        if (seg.cls == Class::Space) {
            if (line.segments.empty() && line.soft) continue;  // a wrapped line starts at its word
            line.x += seg.width;
            line.segments.push_back(std::move(seg));
            continue;
        }
        // Spaces alone do not count as content, so an indented word that is too long does not
        // leave a blank line behind it.
        bool hasContent = std::any_of(line.segments.begin(), line.segments.end(),
                                      [](const Segment& s) { return s.cls != Class::Space; });
        // At a limit of 100, a word 30 wide goes to the next line when x is 80, since 110 is too
        // much, but stays when x is 70.
        if (wrapWidth > 0 && hasContent && seg.breakBefore && line.x + seg.width > wrapWidth)
            finish(seg.style, true);
        // Handles a segment wider than a whole line. finish empties the line on each round, so the
        // loop can test the remainder against the full width again.
        while (wrapWidth > 0 && line.segments.empty() && seg.width > wrapWidth && seg.text.size() > 1) {
            Segment head = SplitHead(seg, wrapWidth);
            if (head.text.empty() || seg.text.empty()) break;
            line.x += head.width;
            line.segments.push_back(std::move(head));
            finish(seg.style, true);
        }
        line.x += seg.width;
        line.segments.push_back(std::move(seg));
    }
    // Text ending in a line feed gets a final empty line, so "a\n" gives two lines.
    if (!line.segments.empty() || (!segments.empty() && segments.back().cls == Class::Break))
        finish(chars.back().style, false);

    // The last line adds its natural height instead of its advance, so a large or small line
    // height does not change the space kept below the text.
    if (!out.lines.empty()) out.height = out.lines.back().top + out.lines.back().natural;
}

// The caller owns the returned surface and must free it. An empty layout, a width or height of
// zero or less, or a failed allocation gives nullptr.
SDL_Surface* TextGenerator::Render(const TextLayout& layout, int width) {
    if (layout.lines.empty() || width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // The picture starts fully transparent, so the gaps between glyphs show what lies behind the
    // label.
    SDL_FillRect(surface, nullptr, 0);
    for (const TextLine& line : layout.lines) {
        int offset = line.align == TextAlign::Left     ? 0
                     : line.align == TextAlign::Center ? (width - line.width) / 2
                                                       : width - line.width;
        for (const TextRun& run : line.runs) {
            if (run.text.empty()) continue;
            // The same style used for measuring has to be set again, or emboldened text would not
            // match its measured width.
            TTF_SetFontStyle(run.face, run.emboldened ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
            SDL_Color color{static_cast<Uint8>(run.color >> 16), static_cast<Uint8>(run.color >> 8),
                            static_cast<Uint8>(run.color), static_cast<Uint8>(run.color >> 24)};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.face, run.text.c_str(), color);
            TTF_SetFontStyle(run.face, TTF_STYLE_NORMAL);
            // A run that fails to draw is left out and the rest of the text still appears.
            if (!glyphs) continue;
            // Runs of different sizes share a baseline: with a line ascent of 40, a face with
            // ascent 30 is drawn 10 pixels lower.
            Composite(surface, glyphs, offset + run.x, line.top + line.ascent - run.faceAscent);
            SDL_FreeSurface(glyphs);
        }
    }
    return surface;
}

}  // namespace engine
