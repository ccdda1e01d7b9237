#pragma once
// Sends a tutorial request when a run event has been seen a number of times: the first
// connection, obstacle hit, hoop pass or item, by default. Without the HUD's receiver it
// removes itself.
//
//   {"type": "ActionUIEventTrigger", "_trigger": 3, "_request": 3}
//   {"type": "ActionUIEventTrigger", "_trigger": 1, "_request": 6, "_triggerCount": 3}

#include <functional>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/activation/UIEventRequest.h"

namespace morvella {

class ActivationUIEventReceiver;

class ActionUIEventTrigger : public engine::Component {
public:
    /// Removes the listener; for scene bindings.
    void Destroy() { CleanUp(); }
    int count() const { return _count; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnDestroy() override { CleanUp(); }

private:
    void OnEvent();
    void CleanUp();

    UIEventTrigger _trigger = UIEventTrigger::Connection;
    UIEventRequest _request = UIEventRequest::TutorialEvent_Start;
    bool _specificCountOnly = true;
    int _triggerCount = 1;
    int _count = 0;
    engine::Ref<ActivationUIEventReceiver> _receiver;
    std::function<void()> _removeListener;
};

}  // namespace morvella
