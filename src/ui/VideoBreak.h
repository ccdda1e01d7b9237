#pragma once
// The one sequence of a video break, shared by the stage's break and the score-driven one:
// prepare while play goes on, wait for a pause to end, then hide the header, silence music
// and effects, freeze the game, play the timeline, and give everything back.

#include "engine/routines/Routine.h"

namespace morvella {

class VideoBreak {
public:
    /// What the break put aside, kept by the trigger that runs it.
    struct Saved {
        bool canControlPlayer = false;
        float timeScale = 1;
    };

    /// Seconds of real time a preparation may take before the break is given up.
    static constexpr float PrepareTimeoutSeconds = 10;

    /// Whether the stage has entered its slow motion or ending, where no break starts.
    static bool IsStageEnding();

    /// The break; start it on the trigger that owns `saved`, so it ends with it.
    static engine::Routine Run(Saved& saved);
};

}  // namespace morvella
