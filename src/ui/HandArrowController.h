#pragma once
// The pointing hand of the tutorials: shown `displayWait` seconds of game time after it is
// armed (once per arming), hidden with its animation. A pending hand is cancelled with
// `CancelDisplay()`, which leaves `isShown` as it was.
//
//   {"type": "HandArrowController", "animator": ".", "autoDisplay": false, "displayWait": 2}

#include <string>

#include "engine/animation/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class HandArrowController : public engine::Component {
public:
    bool isShown() const { return _isShown; }
    bool willDisplay() const { return _willDisplay; }

    /// Arms a show after `displayWait` unless the hand is shown.
    void ShowWithDelay();
    void Show();
    /// The hide animation, `hideDelay` seconds of game time, then the object off.
    engine::Routine Hide();
    void CancelDisplay();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Animator> _animator;
    std::string _showTriggerName = "Show";
    std::string _hideTriggerName = "Hide";
    float _hideDelay = 0.5f;
    bool _autoDisplay = false;
    float _displayWait = 2;
    float _elapsedDisplayWait = 0;
    bool _willDisplay = false;
    bool _isShown = false;
};

}  // namespace morvella
