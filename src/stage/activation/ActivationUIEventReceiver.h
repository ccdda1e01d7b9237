#pragma once
// The stage's receiver of tutorial requests, reached through the HUD. A tutorial shows,
// paused and with the header menu hidden, when the stage has never been finished or the
// options switch allows tutorials. One request at a time: a request that finds nothing to show
// (no stage, already finished) keeps blocking the stage's later ones; one made while paused
// leaves the receiver free.
//
//   {"type": "ActivationUIEventReceiver"}

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "stage/activation/UIEventRequest.h"

namespace morvella {

class ActivationUIEventReceiver : public engine::Component {
public:
    virtual void Receive(UIEventRequest request);
    /// Whether a request is running or has left the receiver blocked.
    bool isBlocked() const { return static_cast<bool>(_runningRoutine); }

private:
    engine::Routine RequestRoutine(UIEventRequest request);
    static bool MayShowTutorial();

    engine::RoutineHandle _runningRoutine;
};

}  // namespace morvella
