// The game's own map content: the route's ids, checkpoints and credits, every waypoint's place
// on the map, and the "Map" scene loading with its progression wired.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplatePlacement.h"
#include "map/CameraAdjuster2D.h"
#include "map/DefaultMapLocator.h"
#include "map/MapProgressDirector.h"
#include "map/MapSceneScreenUI.h"
#include "map/MapWaypoint.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "map/MapWaypointObserver.h"
#include "map/MapWaypointViewer.h"
#include "map/MultiPathRailer.h"
#include "map/WaypointTypeHelper.h"
#include "support/GameSettingsTest.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

// Runs on the game's real assets. The Harness is a member, so it is up before SetUp reads the
// settings. The route pointer is borrowed from those settings and is good only as long as they
// keep the list.
class GameMap : public GameSettingsTest {
protected:
    void SetUp() override {
        GameSettingsTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the next line could go through settings that were never set.
        if (HasFatalFailure()) return;
        route = MVGameSettings::main()->waypointDataList().get();
        ASSERT_NE(route, nullptr);
    }

    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}};
    MapWaypointDataList* route = nullptr;
};

TEST_F(GameMap, TheRouteHasUniqueIdsACheckpointAheadAndTheCreditsLast) {
    ASSERT_GT(route->Count(), 2);
    std::set<std::string> ids;
    // Compares x and y exactly and ignores depth, so two pins fail only when they share the very
    // same spot.
    std::set<std::pair<float, float>> places;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        ASSERT_NE(w, nullptr) << "entry " << i;
        SCOPED_TRACE(w->id());
        EXPECT_TRUE(ids.insert(w->id()).second) << "a unique id";
        ASSERT_NE(w->mainWaypoint(), nullptr) << "a pin template";
        engine::Vector3 place;
        // Reads the place from the template's data, without making an object in the scene.
        EXPECT_TRUE(engine::TryReadRootPosition(*w->mainWaypoint(), place));
        EXPECT_TRUE(places.insert({place.x, place.y}).second) << "a place of its own";
    }
    const auto first = route->GetAt(0);
    // Asks from the first waypoint on, so a checkpoint standing at index 0 would not do.
    EXPECT_NE(route->GetNextCheckpointData(first->id()), nullptr)
        << "an enabled checkpoint after the first waypoint";
    const auto last = route->GetAt(route->Count() - 1);
    EXPECT_EQ(last->waypointType(), WaypointType::CreditCheckpoint);
    EXPECT_TRUE(last->enabled());
}

TEST_F(GameMap, TheSceneLoadsWiredAndAFreshSaveStartsUpWithoutWarnings) {
    // Drops what the setup logged, so the count covers the loading of the scene alone.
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

    // The direction is chosen first, then lays out, then plays. PreSetup changes the save that the
    // choice depends on, so selecting after it could give another direction.
    BaseProgressDirection* direction = director->SelectDirectionByCurrentState();
    EXPECT_EQ(direction, director->startingUp());
    direction->PreSetup();
    auto played = director->StartRoutine(direction->Play());
    harness.StepUntil([&] { return !played.IsRunning(); });
    EXPECT_FALSE(played.IsRunning());
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
    // These ids come from the game's own route: a fresh save must still get pins for the first
    // stage and the first checkpoint, while only "S01" is reached.
    EXPECT_NE(MapWaypointManager::instance()->GetWaypoints("S01"), nullptr);
    EXPECT_NE(MapWaypointManager::instance()->GetWaypoints("CP01"), nullptr);
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->highestProgressID(), "S01");
}

TEST_F(GameMap, EveryWaypointHasAPinOfItsKindOnTheRouteAtItsShareOfTheLength) {
    harness.Load("Map");
    auto* line = engine::FindObject("Route")->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    // Ties index i of the route to point i of the line, which the loop below relies on when it
    // reads positions. A route line sampled into more points would fail here.
    ASSERT_EQ(line->positionCount(), route->Count()) << "the route passes every place in order";
    const float total = line->length();
    float along = 0;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        SCOPED_TRACE(w->id());
        // Sums the flat distance between neighbours. With steps of 3 and 9 the total is 12, so the
        // shares are 0, 0.25 and 1: the first waypoint belongs at 0 and the last at 1. Moving one
        // pin therefore shifts the shares of others too.
        if (i > 0) along += engine::Vector2::Distance(line->GetPosition(i - 1), line->GetPosition(i));
        EXPECT_NEAR(w->pathPosition(), along / total, 1e-3) << "the share of the route's length";
        engine::SceneObject* pin = engine::Instantiate(w->mainWaypoint());
        ASSERT_NE(pin, nullptr);
        EXPECT_NEAR(pin->transform().position().x, line->GetPosition(i).x, 1e-4);
        EXPECT_NEAR(pin->transform().position().y, line->GetPosition(i).y, 1e-4);
        auto* waypoint = pin->GetComponent<MapWaypoint>();
        ASSERT_NE(waypoint, nullptr);
        EXPECT_NE(dynamic_cast<MapWaypointViewer*>(waypoint->viewer()), nullptr);
        EXPECT_NE(dynamic_cast<MapWaypointObserver*>(waypoint->observer()), nullptr);
        auto* viewer = dynamic_cast<MapWaypointViewer*>(waypoint->viewer());
        // A missing viewer counts as having no label, so the loop can go on after the failure
        // reported above. An AltCheckpoint has a flag but no label, which is why this test and the
        // next differ.
        EXPECT_EQ(viewer && viewer->starCountLabel(), w->waypointType() == WaypointType::Checkpoint)
            << "only a checkpoint shows its required coins";
        const bool checkpoint =
            w->waypointType() == WaypointType::Checkpoint || w->waypointType() == WaypointType::AltCheckpoint;
        EXPECT_EQ(w->subWaypoints().size(), checkpoint ? 1u : 0u) << "a checkpoint's flag";
        engine::Destroy(pin);
    }
    // Runs a frame after the pins were made and destroyed, so a warning from either shows up in
    // the count.
    harness.Step();
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

TEST_F(GameMap, TheTilesAreTheLocatorsAndTheCameraBoundsCoverThem) {
    harness.Load("Map");
    // Additive keeps the "Map" scene loaded, so objects of both scenes can be found below.
    harness.Load("Map_Object", engine::LoadSceneMode::Additive);
    engine::SceneObject* city = engine::FindObject("City Map");
    ASSERT_NE(city, nullptr);
    auto* locator = city->GetComponent<DefaultMapLocator>();
    ASSERT_NE(locator, nullptr);
    // The same locator again, on a copy: its tiles are the committed ones.
    engine::SceneObject* copy = engine::SceneObject::Create("Copy");
    auto* again = copy->AddComponent<DefaultMapLocator>();
    // The copy gets the same three inputs as the original. They must be set before Allocate, which
    // makes the renderers, and Locate, which places them.
    again->set_grid(locator->grid());
    again->set_gridSize(locator->gridSize());
    again->mappingSprites() = locator->mappingSprites();
    again->Allocate();
    again->Locate();
    ASSERT_EQ(again->renderers().size(), locator->renderers().size());
    // Only x and y are used, as the lowest edges; right and top hold the highest. The far-off
    // starting values give way to the first tile's edges.
    engine::Rect covered{1e9f, 1e9f, 0, 0};
    float right = -1e9f, top = -1e9f;
    for (size_t i = 0; i < locator->renderers().size(); ++i) {
        SCOPED_TRACE(i);
        engine::SpriteRenderer* made = again->renderers()[i].get();
        engine::SpriteRenderer* kept = locator->renderers()[i].get();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->sceneObject()->name(), made->sceneObject()->name());
        // Compared exactly, not nearly: the same inputs must give the same numbers, so a change to
        // the locator's sums needs the scene's tiles placed again.
        EXPECT_EQ(kept->transform().localPosition().x, made->transform().localPosition().x);
        EXPECT_EQ(kept->transform().localPosition().y, made->transform().localPosition().y);
        ASSERT_NE(kept->sprite(), nullptr);
        EXPECT_EQ(kept->sprite()->texture(), made->sprite()->texture());
        engine::Rect bounds;
        ASSERT_TRUE(kept->TryGetBounds(bounds));
        covered.x = std::min(covered.x, bounds.xMin());
        covered.y = std::min(covered.y, bounds.yMin());
        right = std::max(right, bounds.xMax());
        top = std::max(top, bounds.yMax());
    }
    auto* adjuster = engine::FindFirstObjectOfType<CameraAdjuster2D>();
    ASSERT_NE(adjuster, nullptr);
    // The bounds are stored apart from the tiles and must equal the box around them to 0.001, so
    // adding or moving a tile at the edge means changing them too.
    const engine::Rect b = adjuster->cameraBounds();
    EXPECT_NEAR(b.xMin(), covered.x, 1e-3);
    EXPECT_NEAR(b.yMin(), covered.y, 1e-3);
    EXPECT_NEAR(b.xMax(), right, 1e-3);
    EXPECT_NEAR(b.yMax(), top, 1e-3);
}

}  // namespace
}  // namespace morvella::testing
