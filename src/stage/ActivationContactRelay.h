#pragma once
// Activates the activated content on its own object the first time a character of the chain
// enters its trigger area: the stage's height markers move the game states through it while
// the level has no activation box of its own.
//
//   {"type": "ActivationContactRelay"}

#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"

namespace morvella {

class ActivationContactRelay : public engine::Component, public engine::ContactListener {
public:
    bool hasFired() const { return _hasFired; }

protected:
    void OnTriggerEnter(engine::Collider* other) override;

private:
    bool _hasFired = false;
};

}  // namespace morvella
