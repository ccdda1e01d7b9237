/*
 * Converts between UTF-8 and code points and measures text in 16-bit units. Both length functions
 * walk the text with Next, which moves at least one byte even on malformed input, so their loops
 * end.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

char32_t Next(std::string_view text, std::size_t& i) {
    // Reads without a bounds check, so i must be below text.size() on entry.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte's top bits tell how many bytes follow; a stray continuation byte gives -1.
    int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return U'\uFFFD';
    }
    // Keeps the lead's payload bits: for C3 A9 the mask 1F leaves 3, and (3 << 6) | 0x29 gives
    // U+00E9.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Passes the lead byte only, so the byte that broke the sequence is not swallowed.
            ++i;
            return U'\uFFFD';
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past U+10FFFF: C0 80 decodes to 0, below 0x80,
    // and gives one U+FFFD for both bytes.
    if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return U'\uFFFD';
    return c;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int Utf16Length(std::string_view text) {
    int units = 0;
    for (std::size_t i = 0; i < text.size();) units += Next(text, i) > 0xFFFF ? 2 : 1;
    return units;
}

std::string_view PrefixOfUtf16Length(std::string_view text, int units) {
    int used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t at = i;
        int cost = Next(text, i) > 0xFFFF ? 2 : 1;
        if (used + cost > units) return text.substr(0, at);
        used += cost;
    }
    return text;
}

std::size_t LastCharacterStart(std::string_view text) {
    std::size_t i = text.size();
    while (i > 0) {
        --i;
        // Steps back over continuation bytes (10xxxxxx) to the byte that starts the character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return i;
    }
    return 0;
}

}  // namespace engine::utf8
