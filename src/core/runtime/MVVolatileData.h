#pragma once
// Values that outlive a change of scene but not the process: which way the interlude scene
// goes after a stage. Never saved and never reset; each stage result writes it anew.

namespace morvella {

enum class InterludeProcess { MainToMap = 0, MainToCredit = 1 };

class MVVolatileData {
public:
    static InterludeProcess interludeProcess() { return _interludeProcess; }
    static void set_interludeProcess(InterludeProcess process) { _interludeProcess = process; }

private:
    static inline InterludeProcess _interludeProcess = InterludeProcess::MainToMap;
};

}  // namespace morvella
