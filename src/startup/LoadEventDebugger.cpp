/*
 * Writes one log line from each of three lifecycle callbacks, so their order during start-up can
 * be read from the log. GlobalSceneBooter, which has no code of its own, is registered here as
 * well.
 */
#include "startup/LoadEventDebugger.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/GlobalSceneBooter.h"

namespace morvella {
namespace {
const engine::Logger log{"startup"};
}  // namespace

MV_REGISTER_COMPONENT(LoadEventDebugger);
MV_REGISTER_COMPONENT(GlobalSceneBooter);

void LoadEventDebugger::Awake() {
    log.Info("Awake");
}
void LoadEventDebugger::Start() {
    log.Info("Start");
}
void LoadEventDebugger::OnEnable() {
    log.Info("OnEnable");
}

}  // namespace morvella
