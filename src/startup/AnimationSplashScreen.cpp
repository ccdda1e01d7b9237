/*
 * Plays an animated splash as a coroutine that ends on the awaited state or at a deadline,
 * whichever comes first. Show fires the trigger, asks for a wait on the named state and takes its
 * time limit from timeoutSeconds, which adds up the states of the controller's first layer.
 * Running out of time is logged and not treated as an error, so the caller carries on either way.
 */
#include "startup/AnimationSplashScreen.h"

#include <cmath>

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"startup"};

}  // namespace

MV_REGISTER_COMPONENT(AnimationSplashScreen);

void AnimationSplashScreen::Reflect(engine::Reflector& r) {
    r("_animator", _animator)("_showTriggerName", _showTriggerName)("_waitAnimStateName", _waitAnimStateName);
}

float AnimationSplashScreen::timeoutSeconds() const {
    float seconds = kTimeoutMarginSeconds;
    engine::Animator* animator = _animator.get();
    // With no animator, controller or layer there is nothing to add up, and the limit is the bare
    // margin of 2 s.
    if (!animator || !animator->controller() || animator->controller()->layers().empty()) return seconds;
    for (const engine::AnimatorState& state : animator->controller()->layers().front().states) {
        float speed = std::fabs(state.speed);
        // A 3 s state at speed 1.5 or -1.5 adds 2 s; at speed 0 the division is avoided and the
        // full 3 s are added.
        seconds += speed > 0 ? state.length() / speed : state.length();
    }
    return seconds;
}

engine::Routine AnimationSplashScreen::Show() {
    engine::Animator* animator = _animator.get();
    if (animator && !_showTriggerName.empty()) animator->SetTrigger(_showTriggerName);
    const engine::AnimatorStateWait wait = MVGlobalExtensions::E_WaitState(animator, _waitAnimStateName);
    if (wait.Done()) co_return;
    // Real time, so a changed or zero time scale cannot stretch the wait.
    const double deadline = engine::Time::realtimeSinceStartup() + timeoutSeconds();
    // Capturing `wait` by reference is valid because it lives in the coroutine's frame, which
    // outlasts the suspension.
    co_await engine::WaitUntil(
        [&wait, deadline] { return wait.Done() || engine::Time::realtimeSinceStartup() >= deadline; });
    // The wait ends for either reason, so the state is asked again to tell success from a timeout.
    if (!wait.Done()) {
        log.Warning("The splash screen {} did not reach its state \"{}\" within {:.1f} s; start-up goes on",
                    sceneObject()->name(), _waitAnimStateName, timeoutSeconds());
    }
}

}  // namespace morvella
