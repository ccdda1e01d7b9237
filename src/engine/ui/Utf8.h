#pragma once
// UTF-8 decoding and encoding, and lengths in 16-bit text units (a character
// beyond U+FFFF counts two, as in the text limits the game's forms set).

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

/// Decodes the character at `i` and moves `i` past it; a malformed byte gives U+FFFD.
char32_t Next(std::string_view text, std::size_t& i);
void Append(std::string& out, char32_t c);
/// 16-bit units of `text`.
int Utf16Length(std::string_view text);
/// The longest prefix of `text` of at most `units` 16-bit units, never splitting a character.
std::string_view PrefixOfUtf16Length(std::string_view text, int units);
/// Byte offset of the start of the last character ("" gives 0).
std::size_t LastCharacterStart(std::string_view text);

}  // namespace engine::utf8
