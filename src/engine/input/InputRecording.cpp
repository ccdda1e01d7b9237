/*
 * Turns a list of input events into line-based text and back, and hands recordings to the input
 * module, which does the actual recording and replaying. Parsing splits each line into words,
 * checks them in turn and appends an entry only when the whole line is good; a failure at any line
 * leaves the result empty. Writing uses the same table of event names in the other direction. Both
 * parsing and adding keep frames at 1 or more and never falling, which lets the last entry stand
 * for the last frame.
 */
#include "engine/input/InputRecording.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

const Logger log{"input"};
constexpr std::string_view kHeader = "morvella-input";
// The place in this table is the numeric value of the InputEventKind, cast both ways when reading
// and writing, so the order must follow the enum.
constexpr std::array<std::string_view, 11> kKinds = {"mouse-move", "mouse-down", "mouse-up",  "wheel",
                                                     "touch-down", "touch-move", "touch-up",  "touch-cancel",
                                                     "key-down",   "key-up",     "focus-lost"};

bool IsKeyKind(InputEventKind kind) {
    return kind == InputEventKind::KeyDown || kind == InputEventKind::KeyUp;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // "12x"; a number too large for T comes back as an error code.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

/// The text as an error message may quote it: control bytes as \xNN, at most `limit` bytes.
std::string Shown(std::string_view text, size_t limit = 40) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == limit) return out + "...";
        // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is
        // signed, and be escaped as control bytes.
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F)
            out += fmt::format("\\x{:02X}", b);
        else
            out.push_back(text[i]);
    }
    return out;
}

// The words are views into the line, so they live only as long as the text behind it; '\r' counts
// as a blank, which lets CRLF files through.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

void InputRecording::Add(int frame, const InputEvent& event) {
    // The list stays sorted: after an entry at frame 5, one given at frame 3 is stored at 5, and a
    // first one at 0 becomes 1.
    if (!_entries.empty() && frame < _entries.back().frame) frame = _entries.back().frame;
    _entries.push_back({std::max(1, frame), event});
}

bool InputRecording::TryParse(std::string_view text, InputRecording& out, std::string* error) {
    out = InputRecording();
    auto fail = [&](int line, const std::string& why) {
        if (error) *error = fmt::format("line {}: {}", line, why);
        out = InputRecording();
        return false;
    };
    // Editors may begin a UTF-8 text with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    bool sawHeader = false;
    int number = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        auto words = Words(line);
        if (words.empty() || words[0].front() == '#') continue;
        if (!sawHeader) {
            if (words.size() != 2 || words[0] != kHeader) {
                std::string_view found = line.substr(0, line.find_last_not_of(" \t\r") + 1);
                found.remove_prefix(std::min(found.size(), found.find_first_not_of(" \t")));
                return fail(number, "expected \"morvella-input 1\", not \"" + Shown(found) + "\"");
            }
            if (words[1] != "1") return fail(number, "version " + Shown(words[1]) + " is not known");
            sawHeader = true;
            continue;
        }
        if (words.size() != 5) return fail(number, "expected: frame event id x y");
        Entry entry;
        if (!ParseNumber(words[0], entry.frame) || entry.frame < 1)
            return fail(number, "the frame is not a number from 1");
        if (!out._entries.empty() && entry.frame < out._entries.back().frame)
            return fail(number, "frames must not go back");
        size_t kind = 0;
        while (kind < kKinds.size() && kKinds[kind] != words[1]) ++kind;
        if (kind == kKinds.size()) return fail(number, "unknown event '" + Shown(words[1]) + "'");
        entry.event.kind = static_cast<InputEventKind>(kind);
        if (IsKeyKind(entry.event.kind)) {
            // KeyCode::None doubles as the answer for an unknown name, so a line with the key
            // "None" is refused too.
            KeyCode key = KeyCodeFromName(words[2]);
            if (key == KeyCode::None) return fail(number, "unknown key '" + Shown(words[2]) + "'");
            entry.event.id = static_cast<int>(key);
        } else if (!ParseNumber(words[2], entry.event.id)) {
            return fail(number, "the id is not a whole number");
        }
        Vector2& point = entry.event.position;
        // from_chars also reads "inf" and "nan" as floating-point numbers, hence the separate
        // finite check below.
        if (!ParseNumber(words[3], point.x) || !ParseNumber(words[4], point.y))
            return fail(number, "x and y must be numbers");
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return fail(number, "x and y must be finite numbers");
        out._entries.push_back(entry);
        if (end == text.size()) break;
    }
    if (!sawHeader) return fail(number, "the file is empty (expected \"morvella-input 1\")");
    return true;
}

bool InputRecording::TryLoad(const std::filesystem::path& file, InputRecording& out, std::string* error) {
    std::string text, why;
    // A file that can't be read leaves `out` as it was, while one that can't be parsed empties it.
    if (!Files::TryReadText(file, text, &why)) {
        if (error) *error = why.empty() ? "it could not be read" : why;
        return false;
    }
    return TryParse(text, out, error);
}

std::string InputRecording::ToText() const {
    std::string text = fmt::format("{} 1\n# frame event id x y\n", kHeader);
    for (const Entry& e : _entries) {
        std::string id = IsKeyKind(e.event.kind) ? std::string(KeyCodeName(static_cast<KeyCode>(e.event.id)))
                                                 : std::to_string(e.event.id);
        // fmt writes a floating-point number in the shortest form that reads back to the same
        // value, so positions survive the round trip.
        text += fmt::format("{} {} {} {} {}\n", e.frame, kKinds[static_cast<size_t>(e.event.kind)], id,
                            e.event.position.x, e.event.position.y);
    }
    return text;
}

bool InputRecording::TrySave(const std::filesystem::path& file, std::string* error) const {
    if (!Files::TryWriteReplacing(file, ToText(), FileMode::Shared, error)) return false;
    log.Info("input recording written to {} ({} events)", file.string(), _entries.size());
    return true;
}

void InputRecording::StartReplay(InputRecording recording) {
    InputModule::Get().StartReplay(std::move(recording));
}

bool InputRecording::isReplaying() {
    return InputModule::Get().replaying();
}

void InputRecording::StartRecording(const std::filesystem::path& file) {
    InputModule::Get().StartRecording(file);
}

bool InputRecording::StopRecording(std::string* error) {
    return InputModule::Get().StopRecording(error);
}

}  // namespace engine
