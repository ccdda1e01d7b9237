#pragma once
// Announces each time its object is switched on or off.
//
//   {"type": "ActivationObserver", "_onEnabled": [{"target": "Credits", "method": "OnDirectionEnded"}]}

#include "engine/scene/BoundEvent.h"
#include "engine/scene/Component.h"

namespace morvella {

class ActivationObserver : public engine::Component {
public:
    engine::BoundEvent& onEnabled() { return _onEnabled; }
    engine::BoundEvent& onDisabled() { return _onDisabled; }

    void Reflect(engine::Reflector& r) override;

protected:
    void OnEnable() override { _onEnabled.Invoke(); }
    void OnDisable() override { _onDisabled.Invoke(); }

private:
    engine::BoundEvent _onEnabled;
    engine::BoundEvent _onDisabled;
};

}  // namespace morvella
