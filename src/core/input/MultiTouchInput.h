#pragma once
// Shares the fingers on the screen between touch consumers. A consumer claims a finger that
// has just touched down and that nobody holds (CheckBeginToPressIgnoreBusy, then
// SetBusyFlag(id, true)), follows it by id, and frees it when CheckEnded answers true or when
// it is destroyed or switched off; whoever runs earlier in a frame claims first. Finger ids
// are the input module's slots 0 to 9; any other id has no mark, reads busy and is never
// claimed. A finger ends when it lifts, when the system cancels it, or when it is gone.

#include <array>

#include "engine/input/Touch.h"

namespace morvella::Common::Inputs {

class MultiTouchInput {
public:
    static constexpr int kFingers = 10;

    /// Stands for no touch: every field zero, finger id -1.
    static const engine::Touch& invalidTouch();

    /// Some touch is in its began phase; `touch` gets the first such touch, or invalidTouch.
    static bool CheckBeginToPress();
    static bool CheckBeginToPress(engine::Touch& touch);
    /// The same, passing over touches whose finger is busy.
    static bool CheckBeginToPressIgnoreBusy();
    static bool CheckBeginToPressIgnoreBusy(engine::Touch& touch);
    /// The finger has a touch that is moved or stationary.
    static bool CheckPressed(int fingerID);
    /// The finger's touch lifted or was cancelled this frame, or it has no touch any more.
    /// False for a negative id (nobody's finger).
    static bool CheckEnded(int fingerID);

    /// Ignored for ids outside 0 to 9.
    static void SetBusyFlag(int fingerID, bool flag);
    /// True for ids outside 0 to 9: they cannot be marked, so nobody may claim them.
    static bool CheckBusy(int fingerID);
    static void OffBusyFlags();

    /// The first current touch with that finger id, or invalidTouch.
    static engine::Touch GetTouchAtFingerID(int fingerID);

private:
    static bool HasSlot(int fingerID) { return fingerID >= 0 && fingerID < kFingers; }
    static std::array<bool, kFingers> _busyFlags;
};

}  // namespace morvella::Common::Inputs
