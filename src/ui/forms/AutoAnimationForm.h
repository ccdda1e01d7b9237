#pragma once
// A form that hides by itself after `_timeToHideAutomatically` seconds of game (scaled) time,
// or at once at a click on its click observer or `Skip()`. At time scale 0 it waits for the click.
//
//   {"type": "AutoAnimationForm", "_timeToHideAutomatically": 1, "_clickObserver": "Banner/Root"}

#include "core/input/UIClickObserver.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class AutoAnimationForm : public BaseAnimationForm {
public:
    void Skip() { _skip = true; }
    float timeToHideAutomatically() const { return _timeToHideAutomatically; }
    void set_timeToHideAutomatically(float seconds) { _timeToHideAutomatically = seconds; }

    engine::Routine Process() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    float _timeToHideAutomatically = 1;
    engine::Ref<Common::UI::UIClickObserver> _clickObserver;
    bool _skip = false;
};

}  // namespace morvella
