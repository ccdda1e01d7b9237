/*
 * Turns calls for mouse, finger, key and focus changes into InputEvent values and hands them to
 * the input module's queue, which the module empties at its next BeginFrame. An SDL event goes
 * through the module's own translation first and is dropped if that yields no input. The two
 * overrides bypass the queue and change what the module answers at once.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/InputModule.h"

namespace engine {

void InputInjector::Queue(const InputEvent& event) {
    InputModule::Get().Queue(event);
}

void InputInjector::QueueSdlEvent(const SDL_Event& event) {
    InputModule& m = InputModule::Get();
    InputEvent input;
    // False marks the event as not live, so a finger event given here leaves the module's record
    // of a real touch screen alone. A quit or window close event queues nothing but still asks the
    // application to quit during this call.
    if (m.Translate(event, input, false)) m.Queue(input);
}

void InputInjector::MouseMove(Vector2 screenPoint) {
    Queue({InputEventKind::MouseMove, 0, screenPoint});
}

void InputInjector::MouseButton(int button, bool down, Vector2 screenPoint) {
    Queue({down ? InputEventKind::MouseDown : InputEventKind::MouseUp, button, screenPoint});
}

void InputInjector::MouseWheel(Vector2 notches) {
    Queue({InputEventKind::MouseWheel, 0, notches});
}

void InputInjector::Touch(std::int64_t finger, TouchPhase phase, Vector2 screenPoint) {
    switch (phase) {
        case TouchPhase::Began:
            Queue({InputEventKind::TouchDown, finger, screenPoint});
            break;
        case TouchPhase::Moved:
            Queue({InputEventKind::TouchMove, finger, screenPoint});
            break;
        case TouchPhase::Ended:
            Queue({InputEventKind::TouchUp, finger, screenPoint});
            break;
        case TouchPhase::Canceled:
            Queue({InputEventKind::TouchCancel, finger, screenPoint});
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void InputInjector::Key(KeyCode key, bool down) {
    Queue({down ? InputEventKind::KeyDown : InputEventKind::KeyUp, static_cast<int>(key), {}});
}

void InputInjector::FocusLost() {
    Queue({InputEventKind::FocusLost, 0, {}});
}

void InputInjector::OverrideSystemLanguage(std::string language) {
    InputModule::Get().OverrideLanguage(std::move(language));
}

void InputInjector::OverrideTouchDevice(bool present) {
    InputModule::Get().OverrideTouchDevice(present);
}

}  // namespace engine
