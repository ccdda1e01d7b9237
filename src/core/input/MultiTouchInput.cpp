/*
 * Answers questions about the current touches and keeps one shared busy mark per finger id. The
 * queries read the input module's touch list afresh, and the marks are the only state kept between
 * calls. Nothing here clears a mark when a finger lifts: the consumer that set it has to do so, or
 * that id stays unclaimable until OffBusyFlags.
 */
#include "core/input/MultiTouchInput.h"

#include "engine/input/Input.h"

namespace morvella::Common::Inputs {

// Static, so all consumers see the same marks; every finger starts free.
std::array<bool, MultiTouchInput::kFingers> MultiTouchInput::_busyFlags{};

const engine::Touch& MultiTouchInput::invalidTouch() {
    static const engine::Touch invalid{-1, static_cast<engine::TouchPhase>(0), {}, {}};
    return invalid;
}

bool MultiTouchInput::CheckBeginToPress() {
    engine::Touch touch;
    return CheckBeginToPress(touch);
}

bool MultiTouchInput::CheckBeginToPress(engine::Touch& touch) {
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Began) {
            touch = t;
            return true;
        }
    // The caller's touch is overwritten on failure too, so it never keeps an old finger id.
    touch = invalidTouch();
    return false;
}

bool MultiTouchInput::CheckBeginToPressIgnoreBusy() {
    engine::Touch touch;
    return CheckBeginToPressIgnoreBusy(touch);
}

bool MultiTouchInput::CheckBeginToPressIgnoreBusy(engine::Touch& touch) {
    // Walks past busy fingers instead of stopping at the first new touch: if 0 and 1 land together
    // and 0 is claimed, the next caller gets 1.
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Began && !CheckBusy(t.fingerId)) {
            touch = t;
            return true;
        }
    touch = invalidTouch();
    return false;
}

// The began phase does not count, so in the frame of touching down both this and CheckEnded are
// false.
bool MultiTouchInput::CheckPressed(int fingerID) {
    const engine::Touch touch = GetTouchAtFingerID(fingerID);
    return touch.fingerId >= 0 &&
           (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary);
}

bool MultiTouchInput::CheckEnded(int fingerID) {
    // Without this guard a negative id would find invalidTouch and read as ended.
    if (fingerID < 0) return false;
    const engine::Touch touch = GetTouchAtFingerID(fingerID);
    return touch.fingerId < 0 || touch.phase == engine::TouchPhase::Ended ||
           touch.phase == engine::TouchPhase::Canceled;
}

void MultiTouchInput::SetBusyFlag(int fingerID, bool flag) {
    if (HasSlot(fingerID)) _busyFlags[static_cast<std::size_t>(fingerID)] = flag;
}

bool MultiTouchInput::CheckBusy(int fingerID) {
    // The slot test comes first because it keeps the array index in range.
    return !HasSlot(fingerID) || _busyFlags[static_cast<std::size_t>(fingerID)];
}

// Holders are not told, so a consumer still following a finger loses its claim on that id.
void MultiTouchInput::OffBusyFlags() {
    _busyFlags.fill(false);
}

engine::Touch MultiTouchInput::GetTouchAtFingerID(int fingerID) {
    if (fingerID >= 0)
        for (const engine::Touch& t : engine::Input::touches())
            if (t.fingerId == fingerID) return t;
    return invalidTouch();
}

}  // namespace morvella::Common::Inputs
