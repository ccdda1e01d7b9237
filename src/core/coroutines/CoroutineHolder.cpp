#include "core/coroutines/CoroutineHolder.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(CoroutineHolder);

engine::RoutineHandle CoroutineHolder::StartStaticCoroutine(engine::Routine routine) {
    CoroutineHolder* host = instance();
    return host ? host->StartRoutine(std::move(routine)) : engine::RoutineHandle();
}

void CoroutineHolder::StopStaticCoroutine(const engine::RoutineHandle& handle) {
    if (CoroutineHolder* host = instance()) host->StopRoutine(handle);
}

engine::Routine CoroutineHolder::Timer(float time, const std::function<void()>& onFinishIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const std::function<void()> onFinish = onFinishIn;
    co_await engine::WaitForSeconds(time * engine::Time::timeScale());
    if (onFinish) onFinish();
}

engine::Routine CoroutineHolder::Step(float step, const std::function<void()>& stepActionIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const std::function<void()> stepAction = stepActionIn;
    while (true) {
        co_await engine::WaitForSeconds(step * engine::Time::timeScale());
        if (stepAction) stepAction();
    }
}

}  // namespace morvella
