#pragma once
// The standard waiting routines.

#include "engine/routines/Routine.h"

namespace morvella::CommonCoroutines {

/// One wait of `time` seconds of scaled game time.
engine::Routine Wait(float time);
/// One wait of `time` times the time scale at its start, in scaled seconds.
engine::Routine WaitWithTimeScale(float time);

}  // namespace morvella::CommonCoroutines
