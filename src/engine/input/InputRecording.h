#pragma once
// Input recorded frame by frame, to replay a session exactly (`morvella --record FILE`, then
// `--input FILE`). The file is plain text, one event a line:
//
//   morvella-input 1
//   # frame event id x y
//   1 mouse-down 0 270 480
//   2 mouse-move 0 275.5 470
//   3 mouse-up 0 275.5 470
//   4 wheel 0 0 1
//   9 touch-down 7 100 200
//   10 touch-move 7 110 200
//   11 touch-up 7 110 200
//   12 touch-cancel 7 110 200
//   20 key-down Space 0 0
//   21 key-up Space 0 0
//   30 focus-lost 0 0 0
//
// `frame` counts frames from the start of the recording (the first is 1) and never goes back;
// `id` is the mouse button, the platform's finger id or the key name; x and y are screen
// pixels from the bottom-left (for the wheel, notches). Blank lines and lines starting with
// '#' are skipped. What the mouse-as-touch emulation makes of mouse events is not recorded:
// a replay makes it again.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputRecording {
public:
    struct Entry {
        int frame = 1;
        InputEvent event;
        bool operator==(const Entry&) const = default;
    };

    /// False, with the line and what is wrong in `error`, for a malformed text.
    static bool TryParse(std::string_view text, InputRecording& out, std::string* error = nullptr);
    static bool TryLoad(const std::filesystem::path& file, InputRecording& out, std::string* error = nullptr);
    std::string ToText() const;
    /// False, with why in `error`, when the file cannot be written.
    bool TrySave(const std::filesystem::path& file, std::string* error = nullptr) const;

    const std::vector<Entry>& entries() const { return _entries; }
    /// Frames must not go back; an earlier frame is taken as the last one.
    void Add(int frame, const InputEvent& event);
    /// The last frame with an event (0 when empty).
    int lastFrame() const { return _entries.empty() ? 0 : _entries.back().frame; }

    /// Plays the recording into the running engine from its next frame on; while it plays,
    /// live mouse, touch and key events are ignored (closing the window still quits).
    static void StartReplay(InputRecording recording);
    static bool isReplaying();
    /// Records every input event from the next frame on, and writes it to `file` when the
    /// engine shuts down (or at StopRecording).
    static void StartRecording(const std::filesystem::path& file);
    /// Writes the recording now; false (logged, and why in `error`) when it cannot be written
    /// or none runs.
    static bool StopRecording(std::string* error = nullptr);

private:
    std::vector<Entry> _entries;
};

}  // namespace engine
