/*
 * Turns typed or received text into something the tools can use. Number parsing accepts the whole
 * text or nothing, while log cleaning walks the text one UTF-8 sequence at a time and replaces
 * what it cannot keep. Masking is handed on to the save-data view.
 */
#include "devtools/DevTextHelpers.h"

#include <charconv>
#include <cstdint>

#include "core/save/SaveDataView.h"
#include "spdlog/fmt/fmt.h"

namespace morvella {
namespace {

// The length of the valid UTF-8 sequence at `at`, 0 when it is none.
size_t Utf8Length(std::string_view text, size_t at) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass as ASCII
    // below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    size_t length = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07;
    } else {
        return 0;
    }
    // Refuses a sequence cut off by the end of the text and keeps the loop below within bounds.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The smallest code each length may carry, indexed by length. The bytes C0 AF decode to 0x2F,
    // below the 0x80 needed for two bytes, so they are refused as overlong.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
    // std::from_chars reads a minus but no plus, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

std::string LoggableText(std::string_view text, size_t maxBytes) {
    const bool cut = text.size() > maxBytes;
    // The cut may split a character: a three-byte one cut after two bytes leaves two replacement
    // marks.
    if (cut) text = text.substr(0, maxBytes);
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8Length(text, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (length == 1 && (c < 0x20 || c == 0x7F) && c != '\n' && c != '\t') {
            out += fmt::format("\\x{:02X}", c);
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    if (cut) out += fmt::format(" [cut at {} bytes]", maxBytes);
    return out;
}

std::string MaskedSecret(std::string_view secret) {
    return SaveDataView::MaskedId(secret);
}

}  // namespace morvella
