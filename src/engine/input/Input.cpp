/*
 * Gives game code a static view of input by forwarding to the one InputModule, fetched again on
 * each call. No input state is kept here; what this code adds is bounds checking for touches, the
 * mapping of axis names and the choice of a language.
 */
#include "engine/input/Input.h"

#include <cctype>

#include "engine/input/InputModule.h"

namespace engine {

void Input::Open() {
    // The returned module is dropped; only the call to Get matters.
    InputModule::Get();
}

int Input::touchCount() {
    return static_cast<int>(InputModule::Get().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = InputModule::Get().touches();
    // A bad index yields a default Touch instead of reading outside the list, so a stale index is
    // harmless to memory.
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return InputModule::Get().touches();
}

bool Input::touchSupported() {
    InputModule& m = InputModule::Get();
    // Simulation alone is enough, so this can be true while hasTouchDevice is false.
    return m.hasTouchDevice() || m.simulateTouch();
}

bool Input::hasTouchDevice() {
    return InputModule::Get().hasTouchDevice();
}
bool Input::simulateTouchWithMouse() {
    return InputModule::Get().simulateTouch();
}
void Input::set_simulateTouchWithMouse(bool simulate) {
    InputModule::Get().set_simulateTouch(simulate);
}

bool Input::GetMouseButton(int button) {
    return InputModule::Get().buttonHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
    return InputModule::Get().buttonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return InputModule::Get().buttonUp(button);
}
Vector3 Input::mousePosition() {
    return Vector3(InputModule::Get().mouse());
}
Vector2 Input::mouseScrollDelta() {
    return InputModule::Get().wheel();
}

bool Input::GetKey(KeyCode key) {
    return InputModule::Get().keyHeld(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return InputModule::Get().keyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return InputModule::Get().keyUp(key);
}
bool Input::anyKey() {
    return InputModule::Get().anyKey();
}
bool Input::anyKeyDown() {
    return InputModule::Get().anyKeyDown();
}

float Input::GetAxis(std::string_view axis) {
    InputModule& m = InputModule::Get();
    if (axis == "Horizontal") return m.horizontal();
    if (axis == "Vertical") return m.vertical();
    // Only the two directional axes have a separate value here; mouse axes and unknown names get
    // the raw answer.
    return GetAxisRaw(axis);
}

float Input::GetAxisRaw(std::string_view axis) {
    InputModule& m = InputModule::Get();
    // The left or down keys go first and the right or up keys second; both axes must keep that
    // order.
    if (axis == "Horizontal")
        return m.RawAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    if (axis == "Vertical") return m.RawAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    // Wheel and mouse movement are scaled alike: a wheel value of 1 reads as 0.1.
    if (axis == "Mouse ScrollWheel") return m.wheel().y * 0.1f;
    if (axis == "Mouse X") return m.mouseDelta().x * 0.1f;
    if (axis == "Mouse Y") return m.mouseDelta().y * 0.1f;
    // A misspelt name is reported and then reads as an axis at rest.
    m.WarnUnknownAxis(axis);
    return 0;
}

std::string Input::systemLanguage() {
    InputModule& m = InputModule::Get();
    // An override is returned exactly as set, without the trimming and lower-casing applied to
    // locales below.
    if (!m.languageOverride().empty()) return m.languageOverride();
    // Locales are tried in list order and the first usable one wins.
    for (const std::string& locale : m.locales()) {
        std::string language;
        for (char c : locale) {
            // Stops at the first non-letter, so "pt_BR.UTF-8" gives "pt". The cast matters because
            // isalpha is undefined for negative char values.
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // "C" and "POSIX" name no language.
        if (language.size() >= 2 && language != "posix") return language;
    }
    // Reached when the list is empty or no entry names a language.
    return "en";
}

std::vector<std::string> Input::preferredLocales() {
    return InputModule::Get().locales();
}

}  // namespace engine
