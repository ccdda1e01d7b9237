/*
 * Drives the overlay's alpha frame by frame in two routines, which FadeOutIn chains with callbacks
 * between them. The group is looked up again after each wait, so losing it midway does no harm to
 * a running fade.
 */
#include "ui/MVTransition.h"

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MVTransition);

void MVTransition::Reflect(engine::Reflector& r) {
    r("transitionGroup", _transitionGroup)("transitionImage", _transitionImage);
}

void MVTransition::SetColor(engine::Color color) {
    if (engine::Image* image = _transitionImage.get()) image->set_color(color);
}

engine::Routine MVTransition::FadeOut(float delay) {
    if (!_transitionGroup) co_return;
    float elapsed = 0;
    while (elapsed < delay) {
        elapsed += engine::Time::deltaTime();
        // A `delay` of 0 never enters the loop, so there is no division by zero.
        if (engine::CanvasGroup* group = _transitionGroup.get()) group->set_alpha(elapsed / delay);
        co_await engine::NextFrame{};
    }
    // Frames rarely land on the end: with a delay of 1 and frames of 0.4 the loop sets 0.4, 0.8
    // and 1.2, and this settles it at 1.
    if (engine::CanvasGroup* group = _transitionGroup.get()) group->set_alpha(1);
}

engine::Routine MVTransition::FadeIn(float delay) {
    if (!_transitionGroup) co_return;
    float remaining = delay;
    while (remaining > 0) {
        remaining -= engine::Time::deltaTime();
        if (engine::CanvasGroup* group = _transitionGroup.get()) group->set_alpha(remaining / delay);
        co_await engine::NextFrame{};
    }
    // Likewise corrects a last step that went below zero.
    if (engine::CanvasGroup* group = _transitionGroup.get()) group->set_alpha(0);
}

engine::Routine MVTransition::FadeOutIn(float delayOut, float delayIn, const std::function<void()>& actionIn,
                                        const std::function<void()>& finishIn) {
    // Copies: the caller's callbacks need not outlive the first wait.
    const std::function<void()> action = actionIn;
    const std::function<void()> finish = finishIn;
    engine::RoutineHandle out = StartRoutine(FadeOut(delayOut));
    // A fade with no group or no delay has nothing to wait for and may have ended already.
    if (out.IsRunning()) co_await out;
    // Runs while the overlay is opaque, so a change made here is covered.
    if (action) action();
    engine::RoutineHandle in = StartRoutine(FadeIn(delayIn));
    if (in.IsRunning()) co_await in;
    if (finish) finish();
    co_await engine::NextFrame{};
}

}  // namespace morvella
