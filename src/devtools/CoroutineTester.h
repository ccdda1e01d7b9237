#pragma once
// A tester left from development: each left-button press asks the routine manager to run the
// standard one-second wait, logging "Finish" when it ends and "Abort" when it is aborted.
//
//   {"type": "CoroutineTester"}

#include "core/coroutines/BaseCoroutineManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class CoroutineTester : public engine::Component {
public:
    /// The run the last press started.
    const engine::RoutineHandle& lastRun() const { return _lastRun; }
    BaseCoroutineManager* manager() const { return _cm.get(); }

    void Reflect(engine::Reflector& r) override { r("cm", _cm); }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<BaseCoroutineManager> _cm;
    engine::RoutineHandle _lastRun;
};

}  // namespace morvella
