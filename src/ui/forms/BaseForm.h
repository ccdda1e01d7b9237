#pragma once
// The root of the form classes: something a caller shows with a routine and waits for. This
// base shows nothing: its show waits one frame and ends.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class BaseForm : public engine::Component {
public:
    /// The show; run it on the caller's component and wait for its end.
    virtual engine::Routine Show();
    /// Starts `Show()` on the form's own component; no handle in this base.
    virtual engine::RoutineHandle ShowOnSelf() { return {}; }

    /// Starts `Show()` on `caller` and tells whether the show ran (false: it was refused and
    /// has already ended).
    engine::RoutineHandle StartShow(engine::Component& caller, bool& shown);
    /// Shows that ran so far (a refused show does not count).
    int showCount() const { return _showCount; }

protected:
    /// Counts a show that runs; every show calls it before its first wait.
    void CountShow() { ++_showCount; }

private:
    int _showCount = 0;
};

}  // namespace morvella
