/*
 * Checks the route queries: next, previous, first, last and position lookups, each filtered by
 * enabled state, cleared state and a mask of kinds. The fixture builds small routes from
 * JSON-filled waypoint assets and installs its own record as the source of cleared ids, so a test
 * changes what counts as cleared by editing one list between queries. The tests without the
 * fixture cover the kind masks, the star thresholds of a default waypoint, and the game's real
 * route asset, which needs a harness over the game's asset folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "map/MapWaypointDataList.h"
#include "map/WaypointTypeHelper.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Bit masks by kind: a stage is bit 1, and the three checkpoint kinds together are 2 + 4 + 8 = 14.
// A query accepts a waypoint when its kind's bit is in the mask.
constexpr std::uint32_t kStage = WaypointTypeHelper::GetMask(WaypointType::Stage);
constexpr std::uint32_t kCheckpoints = WaypointTypeHelper::GetCheckpointMask();
constexpr std::uint32_t kAll = MapWaypointDataList::MASK;

// The cleared checkpoints of a save record.
struct ClearedRecord : WaypointProgress {
    std::vector<std::string> clearedCPList;
    // Exact match on the id, read from the list at the time of the call, so a test can edit the
    // list after building the route.
    bool IsCheckpointCleared(std::string_view id) const override {
        return std::find(clearedCPList.begin(), clearedCPList.end(), id) != clearedCPList.end();
    }
};

class MapWaypointDataListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Route() stores its assets under the same paths from one test to the next, so each test
        // starts by clearing the cache.
        engine::Assets::ClearCache();
        // The source holds a pointer into this fixture, which is why TearDown has to replace it
        // before the fixture is destroyed.
        WaypointProgress::SetSource([this] { return &record; });
    }
    void TearDown() override { WaypointProgress::SetSource({}); }

    /// A route of (id, type, enabled) entries, each its own asset.
    std::shared_ptr<MapWaypointDataList> Route(
        std::vector<std::tuple<const char*, WaypointType, bool>> entries) {
        auto route = std::make_shared<MapWaypointDataList>();
        for (const auto& [id, type, enabled] : entries) {
            auto w = std::make_shared<MapWaypointData>();
            engine::ReadContext context("test");
            // The waypoint is filled through the engine's field reader under its serialized names,
            // with the kind passed as its integer value.
            engine::ReadFields(
                nlohmann::json{{"_id", id}, {"_waypointType", static_cast<int>(type)}, {"_enabled", enabled}},
                *w, context);
            // The path ends in the number of entries already in the route: S1 in first place
            // becomes "test/route/S10". An id given twice therefore still gets two assets.
            const std::string path = std::string("test/route/") + id + std::to_string(route->Count());
            engine::Assets::Put(path, w);
            ReorderableObjectList::Item item;
            item.value = engine::AssetRef(path);
            route->list().items.push_back(item);
        }
        return route;
    }
    /// [S1, C1, S2, C2, S3 (disabled), E] with C1 cleared.
    std::shared_ptr<MapWaypointDataList> Sample() {
        // Overwrites the whole list, so a test that wants other cleared ids has to set them after
        // calling Sample().
        record.clearedCPList = {"C1"};
        return Route({{"S1", WaypointType::Stage, true},
                      {"C1", WaypointType::Checkpoint, true},
                      {"S2", WaypointType::Stage, true},
                      {"C2", WaypointType::Checkpoint, true},
                      {"S3", WaypointType::Stage, false},
                      {"E", WaypointType::CreditCheckpoint, true}});
    }

    ClearedRecord record;
};

TEST(WaypointTypeHelper, MasksAndKinds) {
    EXPECT_EQ(WaypointTypeHelper::GetMask(WaypointType::Stage), 1u);
    EXPECT_EQ(WaypointTypeHelper::GetMask(WaypointType::Checkpoint), 2u);
    EXPECT_EQ(WaypointTypeHelper::GetMask(WaypointType::AltCheckpoint), 4u);
    EXPECT_EQ(WaypointTypeHelper::GetMask(WaypointType::CreditCheckpoint), 8u);
    // 33 AND 31 is 1, so the mask is 1 shifted left by 1, which is 2: the same bit as a plain
    // checkpoint.
    EXPECT_EQ(WaypointTypeHelper::GetMask(static_cast<WaypointType>(33)), 2u) << "the kind AND 31";
    EXPECT_EQ(WaypointTypeHelper::GetCheckpointMask(), 14u);
    EXPECT_FALSE(WaypointTypeHelper::IsCheckpoint(WaypointType::Stage));
    EXPECT_TRUE(WaypointTypeHelper::IsCheckpoint(WaypointType::AltCheckpoint));
    // Kind 4 would be bit 16, which lies outside the checkpoint mask of 14.
    EXPECT_FALSE(WaypointTypeHelper::IsCheckpoint(static_cast<WaypointType>(4)));
}

TEST_F(MapWaypointDataListTest, TheRouteTable) {
    auto route = Sample();
    struct Case {
        const char* name;
        int got;
        int expected;
    };
    // Indices are S1 0, C1 1, S2 2, C2 3, S3 4, E 5. The arguments after the id are enabled-only,
    // skip-cleared and the kind mask. With filters, GetWaypointIdx gives the position among the
    // matches: enabled stages are S1 and S2, so S2 is at 1. The IgnoreCheckpoint results equal the
    // number of stages ahead of the id, disabled ones included: two before S3, three before E. No
    // match and an unknown id both give -1.
    const Case cases[] = {
        {"next stage after S1", route->GetNextWaypointIdx("S1", true, true, kStage), 2},
        {"next checkpoint after S1 skips the cleared C1",
         route->GetNextWaypointIdx("S1", true, true, kCheckpoints), 3},
        {"next stage after S2: S3 is disabled", route->GetNextWaypointIdx("S2", true, true, kStage), -1},
        {"next stage after S2, disabled ones too", route->GetNextWaypointIdx("S2", false, true, kStage), 4},
        {"next of any kind after S1", route->GetNextWaypointIdx("S1"), 2},
        {"next after an unknown id", route->GetNextWaypointIdx("X"), -1},
        {"previous stage before E", route->GetPrevWaypointIdx("E", true, true, kStage), 2},
        {"previous of any kind before S2", route->GetPrevWaypointIdx("S2"), 0},
        {"previous before the first", route->GetPrevWaypointIdx("S1"), -1},
        {"last checkpoint", route->GetLastIdx(true, true, kCheckpoints), 5},
        {"first checkpoint, cleared ones skipped", route->GetFirstIdx(true, true, kCheckpoints), 3},
        {"first checkpoint, cleared ones kept", route->GetFirstIdx(true, false, kCheckpoints), 1},
        {"a mask of 0 matches nothing", route->GetFirstIdx(true, true, 0), -1},
        {"raw index", route->GetWaypointIdx("S3"), 4},
        {"stage number of S3 minus one", route->GetWaypointIdxIgnoreCheckpoint("S3"), 2},
        {"stage number of E minus one", route->GetWaypointIdxIgnoreCheckpoint("E"), 3},
        {"stage number of an unknown id", route->GetWaypointIdxIgnoreCheckpoint("X"), -1},
        {"position of S2 among enabled stages", route->GetWaypointIdx("S2", true, true, kStage), 1},
        {"position of C2 among checkpoints, cleared or not",
         route->GetWaypointIdx("C2", true, false, kCheckpoints), 1},
        {"position of a disabled stage among enabled ones", route->GetWaypointIdx("S3", true, true, kStage),
         -1},
        {"position of an unknown id", route->GetWaypointIdx("X", true, true, kAll), -1},
        {"position of a cleared checkpoint when cleared ones are skipped",
         route->GetWaypointIdx("C1", true, true, kCheckpoints), -1},
    };
    // The queries already ran while the table was built; this loop only compares, and goes on
    // after a mismatch so that each wrong row is reported by name.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

    EXPECT_EQ(route->GetNextCheckpointData("S1")->id(), "C2");
    // The search starts behind the given id, so C2 does not find itself although it is not
    // cleared.
    EXPECT_EQ(route->GetNextCheckpointData("C2")->id(), "E");
    EXPECT_EQ(route->GetNextCheckpointData("X"), nullptr);
    EXPECT_EQ(route->GetLast(true, true, kCheckpoints)->id(), "E");
    EXPECT_EQ(route->GetNextWaypointData("S2", true, true, kStage), nullptr);
    // Six entries make 0 to 5 the valid indices; one step outside on either side gives null.
    EXPECT_EQ(route->GetAt(6), nullptr);
    EXPECT_EQ(route->GetAt(-1), nullptr);
    EXPECT_TRUE(route->IsFirst("S1"));
    // With a mask of 0 there is no first waypoint at all, so even S1 is not it.
    EXPECT_FALSE(route->IsFirst("S1", true, true, 0));
    EXPECT_EQ(route->GetWaypointIdList(), (std::vector<std::string>{"S1", "C1", "S2", "C2", "S3", "E"}));

    // Starts with E already in the vector so that appending can be told from replacing: S1 and S2
    // follow it, which puts S2 at index 2.
    std::vector<std::shared_ptr<MapWaypointData>> stages{route->GetAt(5)};
    route->GetWaypointList(stages, true, true, kStage);
    ASSERT_EQ(stages.size(), 3u) << "appends, clears nothing";
    EXPECT_EQ(stages[2]->id(), "S2");
}

TEST_F(MapWaypointDataListTest, TheClearedTestLooksAtTheIdWhateverTheKind) {
    auto route = Sample();
    // Replaces C1 by a stage id. From S1, S2 is now skipped as cleared and S3 as disabled, which
    // leaves no stage.
    record.clearedCPList = {"S2"};
    EXPECT_EQ(route->GetNextWaypointIdx("S1", true, true, kStage), -1)
        << "a stage id in the list is skipped too";
    EXPECT_EQ(route->GetNextWaypointIdx("S1", true, false, kStage), 2);
    // The list is now S2 and C2. C1 is no longer in it, so it is the next checkpoint again, at
    // index 1.
    record.clearedCPList.push_back("C2");
    EXPECT_EQ(route->GetNextWaypointIdx("S1", true, true, kCheckpoints), 1)
        << "the record is read at every query";
    WaypointProgress::SetSource({});
    EXPECT_EQ(route->GetNextWaypointIdx("S1", true, true, kStage), 2) << "no record: nothing is cleared";
}

TEST_F(MapWaypointDataListTest, TheRouteIsFinishedAtItsLastEnabledWaypoint) {
    auto route = Route({{"S1", WaypointType::Stage, true},
                        {"E", WaypointType::CreditCheckpoint, true},
                        {"S9", WaypointType::Stage, false},
                        {"C9", WaypointType::Checkpoint, false}});
    EXPECT_FALSE(route->IsRouteFinished("S1"));
    EXPECT_TRUE(route->IsRouteFinished("E")) << "the disabled entries after it do not count";
    // C9 is disabled itself, yet no enabled entry follows it, and that is what counts.
    EXPECT_TRUE(route->IsRouteFinished("C9"));
    // An unknown id has no next waypoint either, so a missing successor alone is not enough to
    // call the route finished.
    EXPECT_FALSE(route->IsRouteFinished("X"));
    EXPECT_EQ(route->GetNextWaypointData("E"), nullptr) << "so nothing is left to unlock";
}

TEST(MapWaypointData, StarsAndFilter) {
    MapWaypointData stage;
    struct Case {
        int score;
        int stars;
    };
    // Pins the first threshold at 4000 and the third at 6000 from both sides; 5999 giving 2 puts
    // the second between them. Negative scores stay at 0 stars and high ones stop at 3.
    for (const Case& c : {Case{3999, 0}, {4000, 1}, {5999, 2}, {6000, 3}, {1000000, 3}, {-1, 0}})
        EXPECT_EQ(stage.GetScoreAchievedIndex(c.score), c.stars) << c.score;
    // Only the mask differs between the two calls: a default waypoint passes 1 and fails 2, so its
    // kind is Stage.
    EXPECT_TRUE(stage.IsDesired(true, nullptr, true, 1));
    EXPECT_FALSE(stage.IsDesired(true, nullptr, true, 2));
}

TEST(MapWaypointDataList, SelectionIsClearedWhenTheAssetLoads) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    auto route = engine::Assets::Get<MapWaypointDataList>("settings/map/Route");
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->selected(), nullptr);
    EXPECT_EQ(route->GetFirst()->id(), "S01");
    EXPECT_EQ(route->GetLast()->waypointType(), WaypointType::CreditCheckpoint) << "credits last";
    EXPECT_TRUE(route->IsRouteFinished("END"));
    std::vector<std::shared_ptr<MapWaypointData>> checkpoints;
    // Cleared checkpoints are kept, so the list does not depend on any save's progress.
    route->GetWaypointList(checkpoints, true, false, kCheckpoints);
    std::set<WaypointType> kinds;
    for (const auto& c : checkpoints) kinds.insert(c->waypointType());
    EXPECT_EQ(kinds.size(), 3u) << "a checkpoint of each kind";
    for (const auto& c : checkpoints) {
        // The credits are exempt from the star requirement; the other checkpoint kinds must ask
        // for at least one star.
        if (c->waypointType() != WaypointType::CreditCheckpoint) {
            EXPECT_GT(c->numOfRequiredStar(), 0) << c->id();
        }
    }
    route->set_selected(route->GetFirst());
    EXPECT_EQ(route->selected()->statSettings()->playFabStatName, "Stage_001");
}

}  // namespace
}  // namespace morvella
