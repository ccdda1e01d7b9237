#pragma once
// The stage's receiver of tutorial requests, reached through the HUD. The tutorial flow
// overrides Receive; the base takes requests and does nothing with them.

#include "engine/scene/Component.h"
#include "stage/activation/UIEventRequest.h"

namespace morvella {

class ActivationUIEventReceiver : public engine::Component {
public:
    virtual void Receive(UIEventRequest request) {}
};

}  // namespace morvella
