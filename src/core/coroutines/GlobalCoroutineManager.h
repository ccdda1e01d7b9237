#pragma once
// The routine manager of the global scene. Each run is wrapped: the wrapper starts the caller's
// routine, waits for it to end (finished or stopped), then calls OnAbort or OnFinish and moves
// the run's record to a log of the last 16. A disabled or destroyed manager ends its runs
// without callbacks.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/coroutines/BaseCoroutineManager.h"
#include "engine/core/ProcessState.h"

namespace morvella {

class GlobalCoroutineManager : public BaseCoroutineManager {
public:
    static constexpr int logBufferSize = 16;

    struct CoroutineInfo {
        int RunIdx = 0;
        engine::RoutineHandle Lapper;
        engine::RoutineHandle Lapped;
        std::string MethodInfo;
        engine::Ref<engine::Object> Target;
        Callback OnFinish;
        Callback OnAbort;
        bool isAborted = false;
        bool IsFinished = false;
    };

    using BaseCoroutineManager::RunCoroutine;
    engine::RoutineHandle RunCoroutine(Process process, Callback onFinish, Callback onAbort,
                                       std::string methodName = {},
                                       engine::Object* target = nullptr) override;
    void AbortCoroutine(const engine::RoutineHandle& handle) override;

    const std::vector<std::shared_ptr<CoroutineInfo>>& runningCoroutineInfos() const { return _running; }
    const std::deque<std::shared_ptr<CoroutineInfo>>& runCoroutineInfoQueue() const { return _log; }

protected:
    void OnDisable() override { StopAllRoutines(); }

private:
    /// Starts `*routine` (moved out before the first wait) and reports on its end.
    engine::Routine Wrap(const std::shared_ptr<CoroutineInfo>& info, engine::Routine* routine);

    std::vector<std::shared_ptr<CoroutineInfo>> _running = [] {
        std::vector<std::shared_ptr<CoroutineInfo>> v;
        v.reserve(32);
        return v;
    }();
    std::deque<std::shared_ptr<CoroutineInfo>> _log;
    static inline int runIdx = 0;
    static inline const bool _processReset =
        engine::ProcessState::Register("coroutine run numbers", [] { runIdx = 0; });
};

}  // namespace morvella
