#pragma once
// Runs a caller's routine and calls back when it finishes or is aborted; the stage's delayed
// state changes go through it. The base does nothing; GlobalCoroutineManager is the one
// implementation. The last manager to wake is `instance()`.

#include <concepts>
#include <functional>

#include "engine/core/ProcessState.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class BaseCoroutineManager : public engine::Component {
public:
    using Callback = std::function<void()>;
    using Process = std::function<engine::Routine()>;

    /// The manager, or null before one has woken.
    static BaseCoroutineManager* instance() { return _instance.get(); }

    /// Starts `process()` under the manager; the handle names the run for AbortCoroutine.
    /// `methodName` and `target` only describe the run for inspection.
    virtual engine::RoutineHandle RunCoroutine(Process process, Callback onFinish, Callback onAbort,
                                               std::string methodName = {},
                                               engine::Object* target = nullptr) {
        return {};
    }
    /// The same with one to three parameters handed to the factory.
    template <class F, class P1>
    requires std::invocable<F, P1> engine::RoutineHandle RunCoroutine(F process, P1 p1, Callback onFinish,
                                                                      Callback onAbort) {
        return RunCoroutine([process, p1]() { return process(p1); }, std::move(onFinish), std::move(onAbort));
    }
    template <class F, class P1, class P2>
    requires std::invocable<F, P1, P2> engine::RoutineHandle RunCoroutine(F process, P1 p1, P2 p2,
                                                                          Callback onFinish,
                                                                          Callback onAbort) {
        return RunCoroutine([process, p1, p2]() { return process(p1, p2); }, std::move(onFinish),
                            std::move(onAbort));
    }
    template <class F, class P1, class P2, class P3>
    requires std::invocable<F, P1, P2, P3> engine::RoutineHandle RunCoroutine(F process, P1 p1, P2 p2, P3 p3,
                                                                              Callback onFinish,
                                                                              Callback onAbort) {
        return RunCoroutine([process, p1, p2, p3]() { return process(p1, p2, p3); }, std::move(onFinish),
                            std::move(onAbort));
    }
    /// Stops the run that RunCoroutine answered `handle` for.
    virtual void AbortCoroutine(const engine::RoutineHandle& handle) {}

protected:
    void Awake() override { _instance = this; }

private:
    static inline engine::Ref<BaseCoroutineManager> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("BaseCoroutineManager instance", [] { _instance.Reset(); });
};

}  // namespace morvella
