#pragma once
// Small text helpers of the developer tools: whole numbers typed by a developer, outside
// replies made safe for a log line, and secrets kept off the screen.

#include <optional>
#include <string>
#include <string_view>

namespace morvella {

/// The text as a 32-bit whole number (an optional sign, digits, nothing else); none otherwise.
std::optional<int> ParseWholeNumber(std::string_view text);

/// Outside text for a log line: invalid UTF-8 replaced by U+FFFD, control characters other
/// than line breaks and tabs written as "\xNN", cut after `maxBytes` with a note of the cut.
std::string LoggableText(std::string_view text, size_t maxBytes = 64 * 1024);

/// What a screen shows of a secret id (SaveDataView::MaskedId).
std::string MaskedSecret(std::string_view secret);

}  // namespace morvella
