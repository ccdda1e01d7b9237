#pragma once
// What plays a video break: a preparation, then the break itself, whose clip events start
// videos by name. The base waits one frame in each and never completes.

#include <functional>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class BaseVideoTimeline : public engine::Component {
public:
    using OnComplete = std::function<void(BaseVideoTimeline*)>;

    /// Start it as a routine and await its end; play may go on meanwhile.
    virtual engine::Routine PrepareRoutine();
    /// Start it as a routine after PrepareRoutine has ended; `onComplete` (may be empty) is
    /// called with this timeline at the end of a played break.
    virtual engine::Routine PlayRoutine(const OnComplete& onComplete);
    /// Called by the bumper clips' events with a player's name.
    virtual void PlayVideo(const std::string& name) {}
};

}  // namespace morvella
