#pragma once
// The base of every form: a caller runs `Show()` on its own component and waits for it; the
// form shows, waits for the player in `Process()`, hides and leaves its outcome. The hooks
// come in the order the show calls them. This base shows nothing: its show ends at once and
// its wait lasts one frame; each form overrides them.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class BaseAnimationForm : public engine::Component {
public:
    /// The show sequence; run it on the caller's component and wait for its end.
    virtual engine::Routine Show();
    /// Starts `Show()` on the form's own component.
    virtual engine::RoutineHandle ShowOnSelf() { return StartRoutine(Show()); }
    virtual void SetInteractable(bool /*interactable*/) {}
    /// The form's own wait for the player.
    virtual engine::Routine Process();
    /// False refuses the show.
    virtual bool CheckIfShowable() { return true; }
    virtual void OnBeganToShow() {}
    virtual void OnBeganToHide() {}

    /// From the first step of a show to the hidden root.
    bool isInProgress() const { return _isInProgress; }

protected:
    bool _isInProgress = false;
};

}  // namespace morvella
