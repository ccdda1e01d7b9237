#pragma once
// What a world-space swipe source hands out: a step each frame of a swipe, the start point,
// and the end. Consumers find the source with GetComponent<ISwipeEventProvider>().

#include "core/input/SwipeEventData.h"
#include "engine/streams/Stream.h"

namespace morvella {

class ISwipeEventProvider {
public:
    virtual ~ISwipeEventProvider() = default;
    virtual engine::Observable<SwipeEventData> Swipe() const = 0;
    /// The world start point.
    virtual engine::Observable<engine::Vector2> StartSwipe() const = 0;
    virtual engine::Observable<SwipeEventData> EndSwipe() const = 0;
};

}  // namespace morvella
