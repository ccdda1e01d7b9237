#pragma once
// The last run earned the furthest stage a star: the next waypoint is unlocked in the save
// record and the map laid out framing the old highest waypoint and the new one; `Play` grows
// the route to it. The ids read before the change are kept for `Play`.
//
//   {"type": "UnlockedNextDirection", "_railedAnimationTime": 0.5}

#include <memory>
#include <string>

#include "map/BaseProgressDirection.h"

namespace morvella {

class MapWaypointData;

class UnlockedNextDirection : public BaseProgressDirection {
public:
    void PreSetup() override;
    engine::Routine Play() override;

    /// Seconds in which the drawn route reaches the unlocked waypoint.
    float railedAnimationTime() const { return _railedAnimationTime; }
    /// The progress ids before the unlock.
    const std::string& highestId() const { return _highestId; }
    const std::string& currentId() const { return _currentId; }
    /// None when there was nothing to unlock.
    const std::shared_ptr<MapWaypointData>& unlockedWaypointData() const { return _unlockedWaypointData; }

    void Reflect(engine::Reflector& r) override;

private:
    float _railedAnimationTime = 0.5f;
    std::string _highestId;
    std::string _currentId;
    std::shared_ptr<MapWaypointData> _unlockedWaypointData;
};

}  // namespace morvella
