// The game's own map content: the route's ids, checkpoints and credits, every waypoint's place
// on the map, and the "Map" scene loading with its progression wired.

#include <gtest/gtest.h>

#include <set>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplatePlacement.h"
#include "map/MapProgressDirector.h"
#include "map/MapSceneScreenUI.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "map/MultiPathRailer.h"
#include "map/WaypointTypeHelper.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

class GameMap : public ::testing::Test {
protected:
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
        ASSERT_NE(MVGameSettings::main(), nullptr);
        route = MVGameSettings::main()->waypointDataList().get();
        ASSERT_NE(route, nullptr);
    }
    void TearDown() override { MVGameSettings::set_main(nullptr); }

    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}};
    MapWaypointDataList* route = nullptr;
};

TEST_F(GameMap, TheRouteHasUniqueIdsACheckpointAheadAndTheCreditsLast) {
    ASSERT_GT(route->Count(), 2);
    std::set<std::string> ids;
    std::set<std::pair<float, float>> places;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        ASSERT_NE(w, nullptr) << "entry " << i;
        SCOPED_TRACE(w->id());
        EXPECT_TRUE(ids.insert(w->id()).second) << "a unique id";
        ASSERT_NE(w->mainWaypoint(), nullptr) << "a pin template";
        engine::Vector3 place;
        EXPECT_TRUE(engine::TryReadRootPosition(*w->mainWaypoint(), place));
        EXPECT_TRUE(places.insert({place.x, place.y}).second) << "a place of its own";
    }
    const auto first = route->GetAt(0);
    EXPECT_NE(route->GetNextCheckpointData(first->id()), nullptr)
        << "an enabled checkpoint after the first waypoint";
    const auto last = route->GetAt(route->Count() - 1);
    EXPECT_EQ(last->waypointType(), WaypointType::CreditCheckpoint);
    EXPECT_TRUE(last->enabled());
}

TEST_F(GameMap, TheSceneLoadsWiredAndAFreshSaveStartsUpWithoutWarnings) {
    harness.log().Clear();
    harness.Load("Map");
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
    MapProgressDirector* director = MapProgressDirector::instance();
    ASSERT_NE(director, nullptr);
    for (BaseProgressDirection* d : {director->startingUp(), director->unlockedNext(), director->endedUp(),
                                     director->normal(), director->mapForFirstTime()})
        EXPECT_NE(d, nullptr);
    ASSERT_NE(MapWaypointManager::instance(), nullptr);
    EXPECT_NE(MapWaypointManager::instance()->rootWaypoints(), nullptr);
    EXPECT_NE(MapWaypointManager::instance()->waypointsGroup(), nullptr);
    ASSERT_NE(MultiPathRailer::instance(), nullptr);
    EXPECT_NE(MultiPathRailer::instance()->back(), nullptr);
    EXPECT_NE(MultiPathRailer::instance()->front(), nullptr);
    ASSERT_NE(MapSceneScreenUI::instance(), nullptr);

    BaseProgressDirection* direction = director->SelectDirectionByCurrentState();
    EXPECT_EQ(direction, director->startingUp());
    direction->PreSetup();
    auto played = director->StartRoutine(direction->Play());
    harness.StepUntil([&] { return !played.IsRunning(); });
    EXPECT_FALSE(played.IsRunning());
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
    EXPECT_NE(MapWaypointManager::instance()->GetWaypoints("S01"), nullptr);
    EXPECT_NE(MapWaypointManager::instance()->GetWaypoints("CP01"), nullptr);
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->highestProgressID(), "S01");
}

}  // namespace
}  // namespace morvella::testing
