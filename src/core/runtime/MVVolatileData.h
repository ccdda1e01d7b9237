#pragma once
// Values that outlive a change of scene but not the process: which way the interlude scene
// goes after a stage. Never saved; each stage result writes it anew, and every engine's end
// puts it back to MainToMap.

#include "engine/core/ProcessState.h"

namespace morvella {

enum class InterludeProcess { MainToMap = 0, MainToCredit = 1 };

class MVVolatileData {
public:
    static InterludeProcess interludeProcess() { return _interludeProcess; }
    static void set_interludeProcess(InterludeProcess process) { _interludeProcess = process; }

private:
    static inline InterludeProcess _interludeProcess = InterludeProcess::MainToMap;
    static inline const bool _processReset = engine::ProcessState::Register(
        "interlude direction", [] { _interludeProcess = InterludeProcess::MainToMap; });
};

}  // namespace morvella
