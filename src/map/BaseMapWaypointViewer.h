#pragma once
// How a pin looks: shown and hidden with or without its animation, following the zoom level,
// carrying its stars, coin mark, required coin count and new-waypoint badge. The base does
// nothing; its show and hide end in the next frame.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class BaseMapWaypointViewer : public engine::Component {
public:
    /// Run on the viewer's own component and wait for its end.
    virtual engine::Routine Show();
    virtual void ShowImmediate() {}
    virtual engine::Routine Hide();
    virtual void HideImmediate() {}
    /// 0 closest, 1 farthest.
    virtual void SetZoomLevel(float /*level*/) {}
    virtual void SetStarCount(int /*count*/) {}
    /// On when every coin of the stage is collected.
    virtual void SetCoinState(bool /*flag*/) {}
    virtual void SetCheckpointRequired(int /*count*/) {}
    virtual void SetNewWaypointMode(bool /*flag*/) {}
};

}  // namespace morvella
