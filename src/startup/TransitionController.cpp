/*
 * Drives the overlay's alpha frame by frame around a scene change. FadeOutIn starts
 * FadeOutInCoroutine, which runs the fade out, the caller's middle step, an optional hold and the
 * fade in, each ended before the next begins. The hold is one flag per controller, cleared by
 * AllowToFadeIn.
 */
#include "startup/TransitionController.h"

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/WaitForRoutine.h"

namespace morvella {

MV_REGISTER_COMPONENT(TransitionController);
MV_REGISTER_METHOD(TransitionController, AllowToFadeIn);

void TransitionController::Reflect(engine::Reflector& r) {
    r("transitionGroup", _transitionGroup);
}

engine::Routine TransitionController::FadeOutCoroutine(float time) {
    // Also keeps the calls below off a null group; the test is repeated after each pause because
    // the group can go away in between.
    if (!_transitionGroup) co_return;
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += engine::Time::unscaledDeltaTime();
        _transitionGroup->set_alpha(elapsed / time);
        co_await engine::NextFrame();
        if (!_transitionGroup) co_return;
    }
    // The last step usually overshoots: with time 0.5, elapsed 0.48 and a frame of 0.04, the loop
    // asks for 0.52 / 0.5 = 1.04. This line settles it at 1.
    _transitionGroup->set_alpha(1);
    _eventFinishFadeOut.Invoke();
}

engine::Routine TransitionController::FadeInCoroutine(float time) {
    if (!_transitionGroup) co_return;
    float remaining = time;
    // A time of 0 skips the loop, so the division by time is never reached with 0.
    while (remaining > 0) {
        remaining -= engine::Time::unscaledDeltaTime();
        _transitionGroup->set_alpha(remaining / time);
        co_await engine::NextFrame();
        if (!_transitionGroup) co_return;
    }
    _transitionGroup->set_alpha(0);
    _eventFinishFadeIn.Invoke();
}

engine::Routine TransitionController::FadeOutInCoroutine(float fadeOutTime, float fadeInTime,
                                                         const MidProcess& midProcessIn,
                                                         const std::function<void()>& finishProcessIn,
                                                         bool enableAutoFadeIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const MidProcess midProcess = midProcessIn;
    const std::function<void()> finishProcess = finishProcessIn;
    // Set before the first wait, so an AllowToFadeIn during the fade out or the middle step counts
    // and the hold is passed straight through. A call made before this line is overwritten.
    _waitBeforeFadeIn = !enableAutoFadeIn;
    // Without a group this ends at once and the middle step still runs, so the scene change does
    // not depend on the overlay.
    co_await WaitForRoutine(StartRoutine(FadeOutCoroutine(fadeOutTime)));
    if (midProcess) co_await WaitForRoutine(StartRoutine(midProcess()));
    while (_waitBeforeFadeIn) co_await engine::NextFrame();
    co_await WaitForRoutine(StartRoutine(FadeInCoroutine(fadeInTime)));
    if (finishProcess) finishProcess();
}

engine::RoutineHandle TransitionController::FadeOutIn(float fadeOutTime, float fadeInTime,
                                                      MidProcess midProcess,
                                                      std::function<void()> finishProcess,
                                                      bool enableAutoFadeIn) {
    return StartRoutine(
        FadeOutInCoroutine(fadeOutTime, fadeInTime, midProcess, finishProcess, enableAutoFadeIn));
}

}  // namespace morvella
