#pragma once
// The first stage of the game's own content, played headless as the map would start it: its
// waypoint selected, the stage scene loaded and its level beside it; and left again (the
// harness's end forgets what the stage left in the settings, the run data and the random
// stack).

#include <gtest/gtest.h>

#include "core/helpers/RNGStateStack.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Scene.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "support/Harness.h"

namespace morvella::testing {

/// Makes the game's settings the running ones and selects the waypoint "S01".
inline void SelectFirstStage() {
    MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
    ASSERT_NE(MVGameSettings::main(), nullptr);
    auto waypoints = MVGameSettings::main()->waypointDataList();
    waypoints->set_selected(waypoints->GetWaypointData("S01"));
}

/// Loads "Main", then "Main_Level" beside it a frame later; the stage object, or null.
inline GameMain* LoadStage(Harness& harness) {
    harness.Load("Main");
    harness.Step(1);
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    return GameMain::instance();
}

/// Leaves the stage.
inline void EndStage(Harness& harness) {
    harness.Load("Main_Level");
    harness.Step(1);
}

}  // namespace morvella::testing
