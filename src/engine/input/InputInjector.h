#pragma once
// Input made up by tests (and replays): events queued now are handled at the start of the
// next frame, in the order queued, exactly as events from SDL would be.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace engine {

class InputInjector {
public:
    static void Queue(const InputEvent& event);
    /// An SDL event as if polled from the window (finger positions are fractions of the screen).
    static void QueueSdlEvent(const SDL_Event& event);

    static void MouseMove(Vector2 screenPoint);
    static void MouseButton(int button, bool down, Vector2 screenPoint);
    static void MouseWheel(Vector2 notches);
    /// `finger` is the platform's id; Stationary queues nothing (a finger that does not move is stationary).
    static void Touch(std::int64_t finger, TouchPhase phase, Vector2 screenPoint);
    static void Key(KeyCode key, bool down);
    static void FocusLost();

    /// The language Input::systemLanguage answers from now on ("" goes back to the system's).
    static void OverrideSystemLanguage(std::string language);
    /// Whether the device has a touch screen, as Input will answer (for tests of both kinds).
    static void OverrideTouchDevice(bool present);
};

}  // namespace engine
