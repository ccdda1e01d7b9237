#pragma once
// The common face of the screen-space swipe observers (a mouse button, or one finger): a
// predicate that must hold for a swipe to begin, and the streams of its begin, its end and
// each frame in between. The base does nothing and hands out streams that never send.

#include <functional>

#include "core/input/SwipeEventData_v2.h"
#include "engine/scene/Component.h"
#include "engine/streams/Stream.h"

namespace morvella::Common::Inputs::Bases {

class BaseSwipeObserver : public engine::Component {
public:
    using Predicate = std::function<bool()>;

    virtual void SetPredicate(Predicate predicate) {}
    virtual engine::Observable<SwipeEventData_v2> GetBeganObservable() const { return {}; }
    virtual engine::Observable<SwipeEventData_v2> GetEndedObservable() const { return {}; }
    virtual engine::Observable<SwipeEventData_v2> GetPressedObservable() const { return {}; }

protected:
    /// Whether a screen point, taken as a fraction of the screen's width and height, lies in
    /// `viewportRect` (its minimum edges inside, its maximum edges outside).
    static bool InViewport(const engine::Rect& viewportRect, engine::Vector2 screen);
};

}  // namespace morvella::Common::Inputs::Bases
