#pragma once
// A splash screen played by its animator: the show fires the trigger (when one is named) and
// waits until layer 0 is in the named end state. A splash whose animation never reaches that
// state gives up after every clip of layer 0 has had time to play once, plus a margin, with
// a log line, so a wrongly authored splash cannot hold start-up.
//
//   {"type": "AnimationSplashScreen", "_animator": ".", "_showTriggerName": "Show",
//    "_waitAnimStateName": "End"}

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "startup/BaseSplashScreen.h"

namespace morvella {

class AnimationSplashScreen : public BaseSplashScreen {
public:
    /// Real seconds added to the clips' length before the wait gives up.
    static constexpr float kTimeoutMarginSeconds = 2.0f;

    engine::Routine Show() override;

    /// How long the show waits for its end state: the lengths of layer 0's states at their
    /// speeds, plus the margin.
    float timeoutSeconds() const;

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Animator> _animator;
    std::string _showTriggerName;
    std::string _waitAnimStateName;
};

}  // namespace morvella
