#pragma once
// An early zoom-scaled map object, driven by nothing on the map today. The base and the
// default do nothing.

#include "engine/scene/Component.h"

namespace morvella {

class BaseScalableMapObject : public engine::Component {
public:
    virtual void SetZoomLevel(float /*zoomLevel*/) {}
};

class DefaultScalableMapObject : public BaseScalableMapObject {
public:
    void SetZoomLevel(float /*zoomLevel*/) override {}
};

}  // namespace morvella
