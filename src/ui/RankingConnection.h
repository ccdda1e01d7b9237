#pragma once
// What every leaderboard needs before it shows: the network check, the account's login (no
// reminder) and the rank store's first fill, in that order.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

/// Runs the three steps on `owner`; `ready` is true only when the network answered, the
/// account is logged in and the store holds its records (or has none to fetch).
engine::Routine PrepareRankingConnection(engine::Component& owner, bool& ready);

}  // namespace morvella
