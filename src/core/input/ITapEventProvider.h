#pragma once
// What a world-space tap source hands out: one value per tap.

#include "core/input/TapEventData.h"
#include "engine/streams/Stream.h"

namespace morvella {

class ITapEventProvider {
public:
    virtual ~ITapEventProvider() = default;
    virtual engine::Observable<TapEventData> Tap() const = 0;
};

}  // namespace morvella
