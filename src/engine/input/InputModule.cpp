/*
 * Turns raw input events into the per-frame state that the game reads. BeginFrame drives it:
 * Advance ages last frame's state, the events are gathered into one list, Handle applies them one
 * by one, and Settle derives touch phases, movement and eased axes from the result. Emulate runs
 * after Handle has updated the mouse and Ctrl state, and feeds made-up fingers into the same touch
 * functions that real ones use. Recording and replay hook into the gathered list and count frames
 * from the moment they were started.
 */
#include "engine/input/InputModule.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

const Logger log{"input"};

// Platform ids of the fingers the mouse plays.
constexpr std::int64_t kMouseFinger = -1001;
// Emulated fingers share the active touch list with real ones, so these two ids must differ from
// each other and should not match an id the platform hands out.
constexpr std::int64_t kMirrorFinger = -1002;
// Axis units per second: going from 0 to 1 takes a third of a second, and a frame of 0.1 s moves
// the value by 0.3.
constexpr float kAxisSpeed = 3.0f;

bool IsControl(std::int64_t key) {
    return key == static_cast<int>(KeyCode::LeftControl) || key == static_cast<int>(KeyCode::RightControl);
}

// Letters, digits and function keys are mapped by offset, so KeyCode must keep each of these runs
// unbroken and in SDL's order: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. A key without a
// mapping gives None, which makes Translate drop the event.
KeyCode FromSdl(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, while the module uses 1 for right and 2 for
// middle, so a plain subtraction would swap them. An unknown button gives -1 and is dropped by
// Translate.
int ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

/// A finger position (fractions of the window from its top-left) as a screen point.
Vector2 FingerToScreen(float x, float y, Uint32 windowId) {
    // Without a window, or with an id SDL does not know, the fractions are scaled by the screen
    // size instead.
    SDL_Window* window = Screen::isWindowed() ? SDL_GetWindowFromID(windowId) : nullptr;
    if (window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return Screen::WindowToScreenPoint({x * w, y * h});
    }
    // SDL measures y downwards and screen points go upwards, hence 1 - y: on a screen 1000 high, y
    // = 0.25 becomes 750.
    return {x * Screen::width(), (1 - y) * Screen::height()};
}

}  // namespace

InputModule::InputModule() {
    // The touch devices are only asked for once SDL's video part is running; without it the module
    // starts as having none.
    _hasTouchDevice = SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0;
    // The mouse plays a finger by default only where no touch device was found. This is decided
    // once here; afterwards set_simulateTouch is what changes it.
    _simulateTouch = !_hasTouchDevice;
    _active.reserve(kSlots);
    _touches.reserve(kSlots);
    _queued.reserve(64);
    _handling.reserve(64);
}

InputModule& InputModule::Get() {
    return *Engine::Current().GetOrCreateModule<InputModule>();
}

// The order matters: Advance must clear last frame's flags before new events set them, and Settle
// must see the state after the last event.
void InputModule::BeginFrame() {
    ++_frame;
    Advance();
    // This frame's events, in order: queued by tests, from the replay, then from the window.
    _handling.swap(_queued);
    _queued.clear();
    // Remembered before the replay runs, because _replaying may turn false below. Live input
    // therefore stays ignored through the replay's last frame and counts again from the next one.
    const bool ignoreLive = _replaying;
    if (_replaying) {
        // Frames are counted from the start of the replay. If it started in frame 500, an entry
        // marked 3 is handled in frame 503; entries that share a frame keep their recorded order.
        int frame = _frame - _replayStart;
        const auto& entries = _replay.entries();
        while (_replayNext < entries.size() && entries[_replayNext].frame <= frame)
            _handling.push_back(entries[_replayNext++].event);
        if (_replayNext >= entries.size()) {
            _replaying = false;
            log.Info("the input recording has been played to its end");
        }
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event event;
        // The SDL queue is drained during a replay too, so that closing the window still works;
        // only the translated input is thrown away.
        while (SDL_PollEvent(&event)) {
            InputEvent input;
            if (Translate(event, input, true) && !ignoreLive) _handling.push_back(input);
        }
    }
    for (const InputEvent& event : _handling) {
        // Recorded before it is handled, whatever its source, so queued and replayed events enter
        // a running recording as well. Fingers made up by Emulate are not recorded as such; they
        // arise again from the recorded mouse and key events when simulation is on.
        if (_recordingOn) _recording.Add(_frame - _recordStart, event);
        Handle(event);
    }
    // Emptied here so that the next swap gives _queued an empty vector that keeps its memory.
    _handling.clear();
    Settle();
}

void InputModule::Shutdown() {
    // The file is written only by StopRecording, so a recording still running at shutdown would
    // otherwise be lost.
    if (_recordingOn) StopRecording();
}

bool InputModule::Translate(const SDL_Event& event, InputEvent& out, bool live) {
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            out = {InputEventKind::FocusLost, 0, {}};
            return true;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id. The finger events already
            // cover them, and letting both through would count one finger twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            out = {InputEventKind::MouseMove, 0,
                   Screen::WindowToScreenPoint(
                       {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)})};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = ButtonFromSdl(event.button.button);
            if (button < 0 || event.button.which == SDL_TOUCH_MOUSEID) return false;
            out = {event.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::MouseDown : InputEventKind::MouseUp,
                   button,
                   Screen::WindowToScreenPoint(
                       {static_cast<float>(event.button.x), static_cast<float>(event.button.y)})};
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // With flipped scrolling SDL reports the values with the opposite sign; the factor
            // brings them back to one convention.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out = {InputEventKind::MouseWheel, 0, {event.wheel.preciseX * flip, event.wheel.preciseY * flip}};
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only events polled from SDL prove that a touch screen exists; injected ones pass
            // live as false.
            if (live) _hasTouchDevice = true;
            InputEventKind kind = event.type == SDL_FINGERDOWN ? InputEventKind::TouchDown
                                  : event.type == SDL_FINGERUP ? InputEventKind::TouchUp
                                                               : InputEventKind::TouchMove;
            out = {kind, static_cast<std::int64_t>(event.tfinger.fingerId),
                   FingerToScreen(event.tfinger.x, event.tfinger.y, event.tfinger.windowID)};
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is not a new press, so it is dropped here and never reaches recordings
            // either.
            if (event.key.repeat) return false;
            KeyCode key = FromSdl(event.key.keysym.sym);
            if (key == KeyCode::None) return false;
            out = {event.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp,
                   static_cast<int>(key),
                   {}};
            return true;
        }
        default:
            return false;
    }
}

// A second press while held changes nothing, so down is set only in the frame in which the button
// goes from up to held.
void InputModule::Press(Button& b) {
    if (b.held) return;
    b.held = true;
    b.down = true;
}

// Does nothing if the button is not held or its release is already waiting. A release in the same
// frame as the press is put off: the button reads held and down now, and Advance turns it to up
// next frame.
void InputModule::Release(Button& b) {
    if (!b.held || b.pendingUp) return;
    if (b.down) {
        b.pendingUp = true;  // pressed this very frame: let it be held for one frame
        return;
    }
    b.held = false;
    b.up = true;
}

void InputModule::Advance() {
    // Ended touches have been reported for one full frame and go now, which is also what frees
    // their slots. The remaining touches keep their touch-down order.
    std::erase_if(_active, [](const ActiveTouch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (ActiveTouch& t : _active) {
        // Taken before any event of the new frame, so position - last is this frame's movement.
        t.last = t.position;
        // An end held back by TouchEnd is reported now. As last was just set to the position, it
        // shows no movement.
        if (t.pendingEnd >= 0) {
            t.phase = static_cast<TouchPhase>(t.pendingEnd);
            t.pendingEnd = -1;
        } else {
            t.phase = TouchPhase::Stationary;
        }
    }
    auto advance = [](Button& b) {
        b.down = false;
        b.up = false;
        if (b.pendingUp) {
            b.pendingUp = false;
            b.held = false;
            b.up = true;
        }
    };
    for (Button& b : _buttons) advance(b);
    for (Button& k : _keys) advance(k);
    _lastMouse = _mouse;
    _wheel = {};
}

// Touches that have ended, or whose end is waiting, are skipped. A platform id used again in the
// same frame therefore starts a new touch instead of reviving the old one.
InputModule::ActiveTouch* InputModule::FindLive(std::int64_t platformId) {
    for (ActiveTouch& t : _active)
        if (t.platformId == platformId && t.Live()) return &t;
    return nullptr;
}

void InputModule::TouchDown(std::int64_t platformId, Vector2 position) {
    // A second down for a finger that is already live only moves it, so no finger takes two slots.
    if (ActiveTouch* t = FindLive(platformId)) {
        t->position = position;
        return;
    }
    // Takes the lowest free slot. With slots 0 and 1 in use and 0 freed, the next finger gets slot
    // 0 but stands after slot 1 in the list. A touch that ended this frame still occupies its slot
    // until the next Advance.
    for (int slot = 0; slot < kSlots; ++slot) {
        bool used =
            std::any_of(_active.begin(), _active.end(), [&](const ActiveTouch& t) { return t.slot == slot; });
        if (used) continue;
        _active.push_back({platformId, slot, TouchPhase::Began, position, position});
        return;
    }
    log.Debug("an eleventh finger touched down; ignored");
}

void InputModule::TouchMove(std::int64_t platformId, Vector2 position) {
    if (ActiveTouch* t = FindLive(platformId)) t->position = position;
}

// Ends a live touch at its final position, or does nothing for an unknown finger. A touch that
// began this frame stays Began and keeps the requested phase in pendingEnd, since otherwise the
// game would never see it begin.
void InputModule::TouchEnd(std::int64_t platformId, Vector2 position, TouchPhase phase) {
    ActiveTouch* t = FindLive(platformId);
    if (!t) return;
    t->position = position;
    if (t->phase == TouchPhase::Began)
        t->pendingEnd = static_cast<int>(phase);
    else
        t->phase = phase;
}

void InputModule::Handle(const InputEvent& event) {
    switch (event.kind) {
        case InputEventKind::MouseMove:
            _mouse = event.position;
            break;
        case InputEventKind::MouseDown:
            _mouse = event.position;
            if (InRange(static_cast<int>(event.id))) Press(_buttons[static_cast<size_t>(event.id)]);
            break;
        case InputEventKind::MouseUp:
            _mouse = event.position;
            if (InRange(static_cast<int>(event.id))) Release(_buttons[static_cast<size_t>(event.id)]);
            break;
        case InputEventKind::MouseWheel:
            // Summed, as several wheel events can arrive in one frame: two of one notch each give
            // 2.
            _wheel += event.position;
            break;
        case InputEventKind::TouchDown:
            TouchDown(event.id, event.position);
            break;
        case InputEventKind::TouchMove:
            TouchMove(event.id, event.position);
            break;
        case InputEventKind::TouchUp:
            TouchEnd(event.id, event.position, TouchPhase::Ended);
            break;
        case InputEventKind::TouchCancel:
            TouchEnd(event.id, event.position, TouchPhase::Canceled);
            break;
        case InputEventKind::KeyDown:
            if (KeyIndex(static_cast<KeyCode>(event.id)) >= 0) Press(_keys[static_cast<size_t>(event.id)]);
            // One bit for each Ctrl key, 1 for left and 2 for right. With both held the value is
            // 3, and letting go of the left one leaves 2, so Ctrl still counts as held.
            if (IsControl(event.id)) _ctrlKeys |= event.id == static_cast<int>(KeyCode::LeftControl) ? 1 : 2;
            break;
        case InputEventKind::KeyUp:
            if (KeyIndex(static_cast<KeyCode>(event.id)) >= 0) Release(_keys[static_cast<size_t>(event.id)]);
            if (IsControl(event.id))
                _ctrlKeys &= event.id == static_cast<int>(KeyCode::LeftControl) ? ~1 : ~2;
            break;
        case InputEventKind::FocusLost:
            // The emulated fingers are in this list too, which is why their flags are reset below.
            // Buttons and keys pressed in this same frame are released in the next, as Release
            // does for any quick press.
            for (ActiveTouch& t : _active)
                if (t.Live()) TouchEnd(t.platformId, t.position, TouchPhase::Canceled);
            for (Button& b : _buttons) Release(b);
            for (Button& k : _keys) Release(k);
            _ctrlKeys = 0;
            _finger0 = _finger1 = false;
            return;
    }
    // Must come after the switch: Emulate reads the _mouse and _ctrlKeys values that this event
    // has just changed.
    if (_simulateTouch) Emulate(event);
}

void InputModule::Emulate(const InputEvent& event) {
    // Point reflection through the anchor: with the anchor at (100, 100), a mouse at (130, 90)
    // puts the second finger at (70, 110).
    auto mirror = [&](Vector2 p) { return _anchor * 2.0f - p; };
    switch (event.kind) {
        case InputEventKind::MouseDown:
            if (event.id != 0 || _finger0) return;
            _finger0 = true;
            TouchDown(kMouseFinger, event.position);
            // Ctrl was already down before the click, so the click point becomes the anchor and
            // both fingers start there.
            if (_ctrlKeys) {
                _finger1 = true;
                _anchor = event.position;
                TouchDown(kMirrorFinger, event.position);
            }
            return;
        case InputEventKind::MouseMove:
            if (_finger0) TouchMove(kMouseFinger, event.position);
            if (_finger1) TouchMove(kMirrorFinger, mirror(event.position));
            return;
        case InputEventKind::MouseUp:
            if (event.id != 0 || !_finger0) return;
            TouchEnd(kMouseFinger, event.position, TouchPhase::Ended);
            if (_finger1) TouchEnd(kMirrorFinger, mirror(event.position), TouchPhase::Ended);
            _finger0 = _finger1 = false;
            return;
        case InputEventKind::KeyDown:
            // Ctrl pressed in the middle of a drag adds the second finger at the mouse's current
            // place; the first one goes on undisturbed.
            if (IsControl(event.id) && _finger0 && !_finger1) {
                _finger1 = true;
                _anchor = _mouse;
                TouchDown(kMirrorFinger, _mouse);
            }
            return;
        case InputEventKind::KeyUp:
            // _ctrlKeys already lacks the key just released, so the second finger lifts only when
            // neither Ctrl key is held. The first finger stays down.
            if (IsControl(event.id) && _finger1 && !_ctrlKeys) {
                TouchEnd(kMirrorFinger, mirror(_mouse), TouchPhase::Ended);
                _finger1 = false;
            }
            return;
        default:
            return;
    }
}

// Publishes the frame's result. Phases are decided here rather than in TouchMove, so many moves in
// one frame give one Moved with their total, and a finger that returns to its starting place
// counts as Stationary.
void InputModule::Settle() {
    _touches.clear();
    for (ActiveTouch& t : _active) {
        if (t.phase == TouchPhase::Stationary || t.phase == TouchPhase::Moved)
            t.phase = t.position == t.last ? TouchPhase::Stationary : TouchPhase::Moved;
        // A new touch reports no movement even if it moved after landing. From (10, 10) to (14,
        // 10), an older touch reports (4, 0).
        Vector2 delta = t.phase == TouchPhase::Began ? Vector2{} : t.position - t.last;
        _touches.push_back({t.slot, t.phase, t.position, delta});
    }
    _mouseDelta = _mouse - _lastMouse;
    float dt = Time::unscaledDeltaTime();
    auto ease = [&](float value, float target) {
        // Going from fully right to left with a 0.1 s frame gives 1, then -0.3, instead of first
        // easing back through 0.7.
        if (target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;  // turning round snaps to 0
        return Mathf::MoveTowards(value, target, kAxisSpeed * dt);
    };
    _horizontal = ease(_horizontal, RawAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D));
    _vertical = ease(_vertical, RawAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W));
}

// Opposite directions cancel to 0, and holding both keys of one direction still counts once.
float InputModule::RawAxis(KeyCode negative, KeyCode negative2, KeyCode positive, KeyCode positive2) const {
    float value = 0;
    if (keyHeld(positive) || keyHeld(positive2)) value += 1;
    if (keyHeld(negative) || keyHeld(negative2)) value -= 1;
    return value;
}

// Mouse buttons count as keys here and in anyKeyDown.
bool InputModule::anyKey() const {
    return std::any_of(_keys.begin(), _keys.end(), [](const Button& k) { return k.held; }) ||
           std::any_of(_buttons.begin(), _buttons.end(), [](const Button& b) { return b.held; });
}

bool InputModule::anyKeyDown() const {
    return std::any_of(_keys.begin(), _keys.end(), [](const Button& k) { return k.down; }) ||
           std::any_of(_buttons.begin(), _buttons.end(), [](const Button& b) { return b.down; });
}

void InputModule::WarnUnknownAxis(std::string_view axis) {
    if (_unknownAxes.find(axis) != _unknownAxes.end()) return;
    _unknownAxes.emplace(axis);
    log.Warning("no input axis named '{}'; it reads 0", axis);
}

const std::vector<std::string>& InputModule::locales() {
    if (_localesRead) return _locales;
    // Set before asking SDL, so an empty answer is kept too and SDL is asked only once.
    _localesRead = true;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null. The country may be missing: "en"
        // with "US" gives "en_US", while "ja" alone stays "ja".
        for (SDL_Locale* l = list; l->language; ++l) {
            std::string locale = l->language;
            if (l->country) locale += std::string("_") + l->country;
            _locales.push_back(locale);
        }
        // SDL hands over the list as one allocation that the caller must free.
        SDL_free(list);
    }
    return _locales;
}

void InputModule::StartReplay(InputRecording recording) {
    _replay = std::move(recording);
    _replayNext = 0;
    // BeginFrame raises _frame first, so the first frame after this call is frame 1 of the replay,
    // matching how StartRecording counts.
    _replayStart = _frame;
    // An empty recording does not start a replay, so live input is not shut out for a frame.
    _replaying = !_replay.entries().empty();
}

void InputModule::StartRecording(std::filesystem::path file) {
    _recording = InputRecording();
    _recordFile = std::move(file);
    _recordStart = _frame;
    _recordingOn = true;
}

bool InputModule::StopRecording(std::string* error) {
    if (!_recordingOn) {
        log.Warning("no input recording is running");
        if (error) *error = "no input recording is running";
        return false;
    }
    // Cleared before saving, so the recording is over even when the save fails and the result is
    // false.
    _recordingOn = false;
    return _recording.TrySave(_recordFile, error);
}

}  // namespace engine
