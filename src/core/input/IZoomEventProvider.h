#pragma once
// What a zoom source hands out: the begin, each step and the end of a zoom. The wheel's
// source sends steps only.

#include "core/input/ZoomEventData.h"
#include "engine/streams/Stream.h"

namespace morvella {

class IZoomEventProvider {
public:
    virtual ~IZoomEventProvider() = default;
    virtual engine::Observable<engine::Unit> zoomBegun() const = 0;
    virtual engine::Observable<ZoomEventData> zoom() const = 0;
    virtual engine::Observable<engine::Unit> zoomEnded() const = 0;
};

}  // namespace morvella
