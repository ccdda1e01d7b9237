/*
 * RunCoroutine creates a shared record and starts Wrap, which starts the caller's routine, waits
 * on it and reports the outcome. Callers hold the wrapper's handle, while the inner handle stays
 * in the record. AbortCoroutine only marks the record and stops the inner routine; the callback
 * comes later, when Wrap resumes.
 */
#include "core/coroutines/GlobalCoroutineManager.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GlobalCoroutineManager);

engine::RoutineHandle GlobalCoroutineManager::RunCoroutine(Process process, Callback onFinish,
                                                           Callback onAbort, std::string methodName,
                                                           engine::Object* target) {
    auto info = std::make_shared<CoroutineInfo>();
    info->RunIdx = runIdx++;
    info->MethodInfo = std::move(methodName);
    info->Target = target;
    info->OnFinish = std::move(onFinish);
    info->OnAbort = std::move(onAbort);
    engine::Routine routine = process ? process() : engine::Routine();
    // Wrap gets the address of a local, so it must move the routine out before its first
    // suspension, while this frame still exists.
    info->Lapper = StartRoutine(Wrap(info, &routine));
    return info->Lapper;
}

engine::Routine GlobalCoroutineManager::Wrap(const std::shared_ptr<CoroutineInfo>& infoIn,
                                             engine::Routine* routine) {
    // Copies: what the caller passed need not outlive the first wait.
    const std::shared_ptr<CoroutineInfo> info = infoIn;
    _running.push_back(info);
    info->Lapped = StartRoutine(std::move(*routine));
    co_await info->Lapped;  // resumes on a later frame, also when the routine was stopped
    // An aborted run without OnAbort calls nothing; it does not fall back to OnFinish.
    if (info->isAborted) {
        if (info->OnAbort) info->OnAbort();
    } else if (info->OnFinish) {
        info->OnFinish();
    }
    info->IsFinished = true;
    // The record is searched for only after the callback, since a callback may start other runs
    // and shift the list.
    auto it = std::find(_running.begin(), _running.end(), info);
    if (it != _running.end()) {
        _running.erase(it);
        _log.push_back(info);
        if (static_cast<int>(_log.size()) > logBufferSize) _log.pop_front();
    }
}

void GlobalCoroutineManager::AbortCoroutine(const engine::RoutineHandle& handle) {
    if (!handle) return;
    auto running = _running;  // stopping may not touch the list, but stay safe
    for (auto& info : running)
        if (info->Lapper.id() == handle.id()) {
            // Wrap reads this flag on resuming; without it a stopped run would report OnFinish.
            info->isAborted = true;
            StopRoutine(info->Lapped);
        }
}

}  // namespace morvella
