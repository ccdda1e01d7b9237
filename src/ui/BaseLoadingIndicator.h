#pragma once
// The busy indicator of the global scene's canvas, shown while a network request runs. The
// base shows nothing; the scene file places the real indicator.

#include "engine/scene/Component.h"

namespace morvella {

class BaseLoadingIndicator : public engine::Component {
public:
    virtual void Show() {}
    virtual void Hide() {}
};

}  // namespace morvella
