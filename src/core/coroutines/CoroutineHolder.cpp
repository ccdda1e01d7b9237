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

engine::Routine CoroutineHolder::Timer(float time, std::function<void()> onFinish) {
    co_await engine::WaitForSeconds(time * engine::Time::timeScale());
    if (onFinish) onFinish();
}

engine::Routine CoroutineHolder::Step(float step, std::function<void()> stepAction) {
    while (true) {
        co_await engine::WaitForSeconds(step * engine::Time::timeScale());
        if (stepAction) stepAction();
    }
}

}  // namespace morvella
