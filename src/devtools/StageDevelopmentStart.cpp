#include "devtools/StageDevelopmentStart.h"

#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"

namespace morvella {
namespace {

const engine::Logger log{"devtools"};

}  // namespace

MV_REGISTER_COMPONENT(StageDevelopmentStart);

void StageDevelopmentStart::Reflect(engine::Reflector& r) { r("_waypointId", _waypointId); }

void StageDevelopmentStart::Start() {
    const MVGameSettings* settings = MVGameSettings::main();
    const auto& waypoints = settings ? settings->waypointDataList() : nullptr;
    if (!waypoints || waypoints->selected()) return;
    if (engine::SceneManager::GetSceneByName("Main_Level").isLoaded()) return;
    auto waypoint = waypoints->GetWaypointData(_waypointId);
    if (!waypoint) {
        log.Warning("Development start: no waypoint '{}'; the stage starts without a level", _waypointId);
    } else {
        log.Info("Development start: stage '{}'", _waypointId);
        waypoints->set_selected(waypoint);
    }
    engine::SceneManager::LoadScene("Main_Level", engine::LoadSceneMode::Additive);
}

}  // namespace morvella
