#pragma once
// What the route's filters read of the player's progress: whether a checkpoint has been
// passed (the save record's cleared-checkpoint ids). The save data store registers its cached
// record as the source; until one is registered nothing counts as passed.

#include <functional>
#include <string_view>

#include "engine/core/ProcessState.h"

namespace morvella {

class WaypointProgress {
public:
    virtual ~WaypointProgress() = default;
    /// Whether `id` is among the passed checkpoints (ordinal comparison).
    virtual bool IsCheckpointCleared(std::string_view id) const = 0;

    /// The record the queries read, fetched once per query; may answer null.
    using Source = std::function<const WaypointProgress*()>;
    static void SetSource(Source source) { _source = std::move(source); }
    static const WaypointProgress* Current() { return _source ? _source() : nullptr; }

private:
    static inline Source _source;
    static inline const bool _processReset =
        engine::ProcessState::Register("waypoint progress source", [] { _source = nullptr; });
};

}  // namespace morvella
