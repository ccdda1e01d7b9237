/*
 * Registers the base timeline, whose prepare and play routines each wait one frame.
 */
#include "ui/BaseVideoTimeline.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseVideoTimeline);

engine::Routine BaseVideoTimeline::PrepareRoutine() {
    co_await engine::NextFrame();
}

// The callback is not called here; only the routine's end tells.
engine::Routine BaseVideoTimeline::PlayRoutine(const OnComplete& /*onComplete*/) {
    co_await engine::NextFrame();
}

}  // namespace morvella
