/*
 * Supplies what a stage needs when no stage has been chosen: a selected waypoint and the level
 * scene. Start leaves everything alone if there is no waypoint list or one is already selected.
 * Otherwise it selects the configured waypoint, then adds the level scene unless something else
 * brings it in.
 */
#include "devtools/StageDevelopmentStart.h"

#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {
namespace {

const engine::Logger log{"devtools"};

}  // namespace

MV_REGISTER_COMPONENT(StageDevelopmentStart);

void StageDevelopmentStart::Reflect(engine::Reflector& r) {
    r("_waypointId", _waypointId);
}

void StageDevelopmentStart::Start() {
    const MVGameSettings* settings = MVGameSettings::main();
    const auto& waypoints = settings ? settings->waypointDataList() : nullptr;
    if (!waypoints || waypoints->selected()) return;
    auto waypoint = waypoints->GetWaypointData(_waypointId);
    if (!waypoint) {
        // An unknown id is not the end: nothing is selected, but the level scene below is still
        // loaded.
        log.Warning("Development start: no waypoint '{}'; the stage starts without a level", _waypointId);
    } else {
        log.Info("Development start: stage '{}'", _waypointId);
        waypoints->set_selected(waypoint);
    }
    // A scene change to the stage loads the level with it; only a stage loaded on its own
    // needs it here.
    const SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
    if (loader && loader->isTransiting()) return;
    // Keeps a second copy from being added when the level scene is already there. Additive loading
    // leaves the running stage scene in place.
    if (engine::SceneManager::GetSceneByName("Main_Level").IsValid()) return;
    engine::SceneManager::LoadScene("Main_Level", engine::LoadSceneMode::Additive);
}

}  // namespace morvella
