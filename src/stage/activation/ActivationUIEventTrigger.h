#pragma once
// A tutorial trigger in the level: each time the activation box reaches it, it hands its
// request to the HUD's receiver; with no HUD or no receiver, nothing happens.
//
//   {"type": "ActivationUIEventTrigger", "_uiEvent": 1}

#include "stage/activation/BaseActivatedObject.h"
#include "stage/activation/UIEventRequest.h"

namespace morvella {

class ActivationUIEventTrigger : public BaseActivatedObject {
public:
    void Activate() override;
    UIEventRequest uiEvent() const { return _uiEvent; }

    void Reflect(engine::Reflector& r) override;

private:
    UIEventRequest _uiEvent = UIEventRequest::TutorialEvent_Start;
};

}  // namespace morvella
