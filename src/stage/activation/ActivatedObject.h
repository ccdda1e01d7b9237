#pragma once
// The second family of activated content: switched on when the activator's lower detector
// meets it (or at wake), off when its upper detector lets it go. Its own 2D collider is a
// trigger. Derived kinds say what happens in OnActivate and OnDisactivate.
//
//   {"type": "ActivationCaster", "activateAtAwake": false, "dontDisactivation": true}

#include "engine/scene/Component.h"
#include "stage/activation/IActivated.h"

namespace morvella {

class ActivatedObject : public engine::Component, public IActivated {
public:
    /// False when already activated.
    bool Activate() override;
    /// False when not activated or when deactivation is refused.
    bool Disactivate() override;
    /// Deactivates whatever the state.
    void MakeDisactivate();

    bool isActivated() const { return _isActivated; }
    bool dontDisactivation() const { return _dontDisactivation; }

    void Reflect(engine::Reflector& r) override;

protected:
    /// Makes the own collider a trigger, then turns on when asked to at wake.
    void Awake() override;
    virtual void OnActivate() = 0;
    virtual void OnDisactivate() = 0;

    bool _activateAtAwake = false;
    bool _dontDisactivation = false;
    bool _isActivated = false;
};

}  // namespace morvella
