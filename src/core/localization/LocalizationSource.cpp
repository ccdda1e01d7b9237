/*
 * Reads the text sources line by line into one block per key, checks the collected blocks and
 * writes them out as the dictionary's JSON. Parse adds to the same blocks and problem list on each
 * call, so all sources are parsed first, then checked, then compiled. Problems are gathered rather
 * than thrown, and Compile does not look at them, so the caller has to read the list before using
 * the result. A block's texts and line numbers are both indexed by language.
 */
#include "core/localization/LocalizationSource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ui/Utf8.h"

namespace morvella {
namespace {

// Carriage returns count as blanks here, so sources with Windows line ends parse the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: 0xE3 shifted right by 4 is 0xE, so 2 follow.
        // 9 marks a byte that cannot start a character, such as 0x80.
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
        // The last byte of the character sits at i + extra and has to lie inside the text, so a
        // cut-off character fails before it is read.
        if (extra == 9 || i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// The match is exact, including case; -1 means no such language.
int LanguageIndex(std::string_view name) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (kLanguageCodeNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

}  // namespace

std::string LocalizationSource::Problem::ToString() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

void LocalizationSource::Add(const std::string& file, int line, std::string message) {
    _problems.push_back({file, line, std::move(message)});
}

// On failure `out` keeps what was decoded before the bad escape.
bool LocalizationSource::Unescape(std::string_view raw, std::string& out) const {
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (i + 1 >= raw.size()) return false;
        char next = raw[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == '\\') {
            out += '\\';
        } else if (next == 'u' && i + 1 < raw.size() && raw[i + 1] == '{') {
            size_t close = raw.find('}', i + 2);
            // i is at the 'u', so close - i - 2 is the number of digits. One to six are accepted,
            // which also keeps the value below from overflowing.
            if (close == std::string_view::npos || close == i + 2 || close - i - 2 > 6) return false;
            char32_t c = 0;
            for (size_t k = i + 2; k < close; ++k) {
                char h = raw[k];
                int d = h >= '0' && h <= '9'   ? h - '0'
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                               : -1;
                if (d < 0) return false;
                c = c * 16 + static_cast<char32_t>(d);
            }
            // Zero, values past the last Unicode code point and the surrogate range are not
            // characters that can be written as UTF-8 text here.
            if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
            engine::utf8::Append(out, c);
            i = close;
        } else {
            return false;
        }
    }
    return true;
}

void LocalizationSource::Parse(std::string_view text, const std::string& file) {
    // Starts as null for each file, so text lines at the top of a file cannot fall into the last
    // key of the file before. The pointer stays valid while keys are added, because map nodes do
    // not move.
    Block* block = nullptr;
    int lineNumber = 0;
    size_t start = 0;
    // With <= a last line without a line break is still read; start then becomes size + 1 and ends
    // the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Cleared before the key is checked: after a malformed or repeated key line the text
            // lines below are reported instead of landing in the previous key. The first block of
            // a repeated key stays as it was.
            block = nullptr;
            if (line.back() != ']' || line.size() < 3) {
                Add(file, lineNumber, "a key line is \"[KEY_NAME]\"");
                continue;
            }
            std::string name(line.substr(1, line.size() - 2));
            if (auto it = _blocks.find(name); it != _blocks.end()) {
                Add(file, lineNumber,
                    "key " + name + " is given twice (first at " + it->second.file + ":" +
                        std::to_string(it->second.line) + ")");
                continue;
            }
            block = &_blocks[name];
            block->file = file;
            block->line = lineNumber;
            continue;
        }
        // Only the first colon separates, so "ENG: Time: 5" gives the text "Time: 5".
        size_t colon = line.find(':');
        int language = colon == std::string_view::npos ? -1 : LanguageIndex(Trim(line.substr(0, colon)));
        if (language < 0) {
            Add(file, lineNumber, "a text line is \"LANG: text\" with LANG one of ENG, JPN, ... HANT");
            continue;
        }
        if (!block) {
            Add(file, lineNumber, "a text line before any \"[KEY_NAME]\"");
            continue;
        }
        auto index = static_cast<size_t>(language);
        // Line numbers start at 1, so 0 means the language has not been given yet.
        if (block->lines[index] != 0) {
            Add(file, lineNumber, std::string(kLanguageCodeNames[index]) + " is given twice for this key");
            continue;
        }
        // Recorded before the text is checked, so a text with a bad form counts as given and Check
        // does not call it missing.
        block->lines[index] = lineNumber;
        if (!IsUtf8(line))
            Add(file, lineNumber, "the text is not UTF-8");
        else if (!Unescape(Trim(line.substr(colon + 1)), block->texts[index]))
            Add(file, lineNumber, "a bad escape (\\n, \\\\ or \\u{XXXX})");
    }
}

// "{0} of {1:N0} {{x}}" gives "{0}" and "{1:N0}". Being a set, the result ignores order and
// repeats, so a translation may move a placeholder or use it twice.
std::set<std::string> LocalizationSource::Placeholders(std::string_view text) {
    std::set<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            if (i + 1 < text.size() && text[i + 1] == '{') {
                ++i;
                continue;
            }
            size_t close = text.find('}', i + 1);
            // A brace that is never closed is plain text.
            if (close == std::string_view::npos) continue;
            std::string_view item = text.substr(i + 1, close - i - 1);
            size_t digits = 0;
            while (digits < item.size() && item[digits] >= '0' && item[digits] <= '9') ++digits;
            // The item has to start with digits and then end or go on with ':' or ','. It is
            // stored with its format, so "{0}" and "{0:N0}" count as different.
            if (digits > 0 && (digits == item.size() || item[digits] == ':' || item[digits] == ','))
                found.emplace(text.substr(i, close - i + 1));
            i = close;
        } else if (text[i] == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            ++i;
        }
    }
    return found;
}

// Compares in both directions: keys without a block, then blocks without a key. Problems are
// appended, so a second call lists them again.
void LocalizationSource::Check(std::span<const detail::LocalizationKeyEntry> keys) {
    std::set<std::string_view> known;
    for (const auto& entry : keys) {
        known.insert(entry.name);
        if (_blocks.find(entry.name) == _blocks.end())
            Add("(sources)", 0, "key " + std::string(entry.name) + " has no texts");
    }
    for (const auto& [name, block] : _blocks) {
        if (!known.contains(name)) {
            Add(block.file, block.line, "key " + name + " is not a key of the game");
            continue;
        }
        // Index 0 is the reference. If that text is missing its set is empty, and every
        // translation with a placeholder is reported as well.
        const std::set<std::string> english = Placeholders(block.texts[0]);
        for (int i = 0; i < kLanguageCount; ++i) {
            const auto index = static_cast<size_t>(i);
            const std::string language(kLanguageCodeNames[index]);
            if (block.lines[index] == 0) {
                // A missing text has no line of its own, so the problem points at the key line;
                // the other two point at the text.
                Add(block.file, block.line, "key " + name + " has no " + language + " text");
            } else if (block.texts[index].empty()) {
                Add(block.file, block.lines[index], "key " + name + " has an empty " + language + " text");
            } else if (Placeholders(block.texts[index]) != english) {
                Add(block.file, block.lines[index],
                    "key " + name + ": the " + language +
                        " text's placeholders differ from the English text's");
            }
        }
    }
}

// A key with a block gives one entry per language, with an empty string where the text is missing.
std::vector<std::string> LocalizationSource::TextsOf(std::string_view keyName) const {
    auto it = _blocks.find(keyName);
    return it == _blocks.end() ? std::vector<std::string>() : it->second.texts;
}

// Blocks whose name is not a known key are left out. Missing texts are written as empty ones, so a
// translation's position in its row remains its language index.
std::string LocalizationSource::Compile() const {
    struct Row {
        std::int32_t key;
        const Block* block;
    };
    std::vector<Row> rows;
    for (const auto& [name, block] : _blocks)
        if (auto key = TryParseLocalizationKey(name))
            rows.push_back({static_cast<std::int32_t>(*key), &block});
    // The map is ordered by name, so the rows need sorting by number; as signed values, -3 comes
    // before 5.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });

    std::string out =
        "{\"type\": \"LocalizationDictionary\", \"languageCountValue\": " + std::to_string(kLanguageCount) +
        ", \"rows\": [\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        nlohmann::json translations = nlohmann::json::array();
        for (const std::string& text : rows[r].block->texts) translations.push_back({{"text", text}});
        // The compact dump escapes line breaks inside texts, which keeps each row on one line.
        // Invalid UTF-8 is replaced instead of making the dump throw.
        out += "{\"key\": " + std::to_string(rows[r].key) + ", \"translations\": " +
               translations.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
        // JSON allows no comma after the last row.
        out += r + 1 < rows.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

}  // namespace morvella
