/*
 * Keeps the whole input state behind Input and InputInjector in one module per engine. Events
 * enter through Queue, Translate or a replay, and change state only inside BeginFrame, so the
 * getters give the same answer throughout a frame. Touches exist twice: _active is the working
 * list with platform ids, and _touches is the copy that readers get. Language and touch device
 * overrides lie beside the detected values rather than replacing them.
 */
#pragma once
// Engine-private: the input module, made on first use. At the start of every frame it moves
// last frame's state on (ended touches go, pressed flags clear), then handles the events of
// this frame in order: queued ones (tests), the replay's, then SDL's (in a window); then it
// settles phases, movement and axes. See Input.h for what the game reads.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRecording.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

// Declared as a union, as SDL does, so that files including this header need not include SDL.h.
union SDL_Event;

namespace engine {

class InputModule final : public EngineModule {
public:
    static constexpr int kSlots = 10;
    static constexpr int kButtons = 5;
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);

    InputModule();
    static InputModule& Get();

    void BeginFrame() override;
    void Shutdown() override;

    // Only stores the event. One queued after BeginFrame has taken the list waits for the next
    // frame.
    void Queue(const InputEvent& event) { _queued.push_back(event); }
    /// False when the SDL event is no input event (quit and window events act at once).
    bool Translate(const SDL_Event& event, InputEvent& out, bool live);

    // Rebuilt in every Settle, so references into it must not be kept beyond the frame.
    const std::vector<Touch>& touches() const { return _touches; }
    // The override wins when set; it does not switch mouse simulation on or off.
    bool hasTouchDevice() const { return _touchDeviceOverride.value_or(_hasTouchDevice); }
    bool simulateTouch() const { return _simulateTouch; }
    void set_simulateTouch(bool simulate) { _simulateTouch = simulate; }
    void OverrideTouchDevice(bool present) { _touchDeviceOverride = present; }

    // The range check comes first, so a button number outside 0 to 4 reads as false instead of
    // indexing past the array.
    bool buttonHeld(int b) const { return InRange(b) && _buttons[b].held; }
    bool buttonDown(int b) const { return InRange(b) && _buttons[b].down; }
    bool buttonUp(int b) const { return InRange(b) && _buttons[b].up; }
    Vector2 mouse() const { return _mouse; }
    Vector2 mouseDelta() const { return _mouseDelta; }
    Vector2 wheel() const { return _wheel; }
    bool keyHeld(KeyCode k) const { return KeyIndex(k) >= 0 && _keys[KeyIndex(k)].held; }
    bool keyDown(KeyCode k) const { return KeyIndex(k) >= 0 && _keys[KeyIndex(k)].down; }
    bool keyUp(KeyCode k) const { return KeyIndex(k) >= 0 && _keys[KeyIndex(k)].up; }
    bool anyKey() const;
    bool anyKeyDown() const;
    float horizontal() const { return _horizontal; }
    float vertical() const { return _vertical; }
    float RawAxis(KeyCode negative, KeyCode negative2, KeyCode positive, KeyCode positive2) const;
    /// Logs an unknown axis name once.
    void WarnUnknownAxis(std::string_view axis);

    // Read from SDL on the first call and kept from then on.
    const std::vector<std::string>& locales();
    void OverrideLanguage(std::string language) { _languageOverride = std::move(language); }
    const std::string& languageOverride() const { return _languageOverride; }

    void StartReplay(InputRecording recording);
    bool replaying() const { return _replaying; }
    void StartRecording(std::filesystem::path file);
    bool StopRecording(std::string* error = nullptr);

private:
    // down and up last one frame, while held spans the press. pendingUp marks a release that came
    // in the same frame as the press and is carried out by the next Advance.
    struct Button {
        bool held = false, down = false, up = false, pendingUp = false;
    };
    // A finger from touch-down until the frame after its end was reported. platformId finds it
    // when events arrive, and slot is the finger number the game sees.
    struct ActiveTouch {
        std::int64_t platformId;
        int slot;
        TouchPhase phase;
        Vector2 position;
        Vector2 last;
        int pendingEnd = -1;  // a TouchPhase to report next frame
        // Whether the finger can still take events. One whose end is waiting no longer can, though
        // its phase still reads Began.
        bool Live() const {
            return phase != TouchPhase::Ended && phase != TouchPhase::Canceled && pendingEnd < 0;
        }
    };
    static bool InRange(int b) { return b >= 0 && b < kButtons; }
    static int KeyIndex(KeyCode k) {
        int i = static_cast<int>(k);
        // Index 0 is refused as well, so KeyCode::None never reads as a held key.
        return i > 0 && i < kKeys ? i : -1;
    }

    void Advance();
    void Handle(const InputEvent& event);
    void Emulate(const InputEvent& event);
    void Settle();
    ActiveTouch* FindLive(std::int64_t platformId);
    void TouchDown(std::int64_t platformId, Vector2 position);
    void TouchMove(std::int64_t platformId, Vector2 position);
    void TouchEnd(std::int64_t platformId, Vector2 position, TouchPhase phase);
    static void Press(Button& b);
    static void Release(Button& b);

    // Counts BeginFrame calls; recordings and replays store their start in this count.
    int _frame = 0;
    std::vector<InputEvent> _queued;
    // Swapped with _queued each frame, so both keep their memory.
    std::vector<InputEvent> _handling;
    std::vector<ActiveTouch> _active;
    std::vector<Touch> _touches;
    std::array<Button, kButtons> _buttons{};
    std::array<Button, kKeys> _keys{};
    Vector2 _mouse;
    // The mouse position at the end of the previous frame, from which Settle takes _mouseDelta.
    Vector2 _lastMouse;
    Vector2 _mouseDelta;
    Vector2 _wheel;
    float _horizontal = 0;
    float _vertical = 0;
    bool _hasTouchDevice = false;
    std::optional<bool> _touchDeviceOverride;
    bool _simulateTouch = true;
    // Mouse-as-touch.
    bool _finger0 = false;
    bool _finger1 = false;
    // The point the second finger is mirrored through; it has meaning only while _finger1 is true.
    Vector2 _anchor;
    // Bit 1 for left Ctrl, bit 2 for right. Kept apart from _keys, where a quick release shows up
    // a frame late.
    int _ctrlKeys = 0;

    std::vector<std::string> _locales;
    bool _localesRead = false;
    std::string _languageOverride;
    // std::less<> lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> _unknownAxes;

    InputRecording _replay;
    // Index of the next replay entry to hand out; it only moves forward until a new replay starts.
    size_t _replayNext = 0;
    int _replayStart = 0;
    bool _replaying = false;
    InputRecording _recording;
    std::filesystem::path _recordFile;
    int _recordStart = 0;
    bool _recordingOn = false;
};

}  // namespace engine
