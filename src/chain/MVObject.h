#pragma once
// An object of the older in-scene world that hears its in-scene scene being entered, left and
// re-entered. Every call does nothing here.

#include "engine/scene/Component.h"

namespace morvella {

class MVObject : public engine::Component {
public:
    virtual void OnEnterScene() {}
    virtual void OnExitScene() {}
    virtual void OnReenterScene() {}
};

}  // namespace morvella
