/*
 * Starts shows and detects refused ones by comparing the show counter before and after the start.
 */
#include "ui/forms/BaseForm.h"

namespace morvella {

engine::Routine BaseForm::Show() {
    CountShow();
    co_await engine::NextFrame{};
}

engine::RoutineHandle BaseForm::StartShow(engine::Component& caller, bool& shown) {
    const int before = _showCount;
    engine::RoutineHandle handle = caller.StartRoutine(Show());
    // Works because a show counts itself before its first wait, within `StartRoutine`.
    shown = _showCount != before;
    return handle;
}

}  // namespace morvella
