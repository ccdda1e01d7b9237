#pragma once
// What a world-space slide source hands out: a step each frame of a slide, the start point,
// and the end.

#include "core/input/SlideEventData.h"
#include "engine/streams/Stream.h"

namespace morvella {

class ISlideEventProvider {
public:
    virtual ~ISlideEventProvider() = default;
    virtual engine::Observable<SlideEventData> Slide() const = 0;
    /// The world start point.
    virtual engine::Observable<engine::Vector2> StartSlide() const = 0;
    virtual engine::Observable<SlideEventData> EndSlide() const = 0;
};

}  // namespace morvella
