/*
 * Starts a wait on the shared routine manager at each left press and keeps the newest run's
 * handle; a further press replaces the handle without stopping the earlier run here.
 */
#include "devtools/CoroutineTester.h"

#include "core/coroutines/CommonCoroutines.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"devtools"};

}  // namespace

MV_REGISTER_COMPONENT(CoroutineTester);

void CoroutineTester::Start() {
    // Looked up once and kept; if it is null, presses do nothing.
    _cm = BaseCoroutineManager::instance();
}

void CoroutineTester::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    BaseCoroutineManager* manager = _cm.get();
    if (!manager) return;
    _lastRun = manager->RunCoroutine([] { return CommonCoroutines::Wait(1); }, [] { kLog.Info("Finish"); },
                                     [] { kLog.Info("Abort"); });
}

}  // namespace morvella
