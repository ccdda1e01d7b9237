// The route's stages as a whole: each stage plays a level of its own, the stars get dearer and
// the falls longer along the route, and each checkpoint asks for no more coins than the stages
// before it hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "core/settings/MVGameSettings.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "map/MapWaypointDataList.h"
#include "map/WaypointTypeHelper.h"
#include "stage/levels/DefaultReplacementUnit.h"
#include "stage/levels/LevelSettings.h"
#include "support/Harness.h"

namespace morvella {
namespace {

constexpr int kCoinKind = 8;

class RouteContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
        ASSERT_NE(MVGameSettings::main(), nullptr);
        route = MVGameSettings::main()->waypointDataList().get();
        ASSERT_NE(route, nullptr);
    }
    void TearDown() override { MVGameSettings::set_main(nullptr); }

    // The distinct coins a level's root places.
    static int Coins(const LevelSettings& level) {
        if (!level.levelRootPrefab()) return 0;
        engine::SceneObject* root = engine::Instantiate(level.levelRootPrefab());
        std::set<int> coins;
        for (DefaultReplacementUnit* unit : root->GetComponentsInChildren<DefaultReplacementUnit>(true))
            if (unit->unitData().typeIdx.idx == kCoinKind) coins.insert(unit->unitData().idx.idx);
        engine::Destroy(root);
        return static_cast<int>(coins.size());
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    MapWaypointDataList* route = nullptr;
};

TEST_F(RouteContentTest, EachStageHasItsOwnLevelAndDearerStarsThanTheOneBefore) {
    std::set<const LevelSettings*> levels;
    std::shared_ptr<MapWaypointData> before;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        if (!w || w->waypointType() != WaypointType::Stage) continue;
        SCOPED_TRACE(w->id());
        ASSERT_NE(w->levelSettings(), nullptr);
        EXPECT_TRUE(levels.insert(w->levelSettings().get()).second) << "a level no other stage plays";
        ASSERT_EQ(w->scoreAchievements().size(), 3u);
        if (before) {
            for (int star = 0; star < 3; ++star)
                EXPECT_GT(w->scoreAchievements()[star], before->scoreAchievements()[star])
                    << "star " << star + 1 << " dearer than on " << before->id();
        }
        before = w;
    }
}

// A chapter is the run of stages up to a checkpoint: its falls grow stage by stage, and its
// longest fall is longer than the longest of the chapter before (a chapter may open short).
TEST_F(RouteContentTest, TheFallsGrowWithinEachChapterAndFromChapterToChapter) {
    float previousLongest = 0, longest = 0, last = 0;
    int chapter = 0;
    auto close = [&] {
        EXPECT_GT(longest, previousLongest) << "the longest fall of chapter " << chapter;
        previousLongest = longest;
        longest = last = 0;
        ++chapter;
    };
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->id());
        if (w->waypointType() != WaypointType::Stage) {
            if (longest > 0) close();
            continue;
        }
        ASSERT_NE(w->levelSettings(), nullptr);
        const float fall = -w->levelSettings()->bottomPosition();
        EXPECT_GT(fall, last) << "longer than the stage before in its chapter";
        last = fall;
        longest = std::max(longest, fall);
    }
    if (longest > 0) close();
    EXPECT_GE(chapter, 2);
}

TEST_F(RouteContentTest, EachCheckpointNeedsNoMoreCoinsThanTheStagesBeforeItHold) {
    int placed = 0, required = 0;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->id());
        if (w->waypointType() == WaypointType::Stage && w->levelSettings())
            placed += Coins(*w->levelSettings());
        if (w->waypointType() != WaypointType::Checkpoint && w->waypointType() != WaypointType::AltCheckpoint)
            continue;
        EXPECT_LE(w->numOfRequiredStar(), placed) << "coins placed before it";
        EXPECT_GE(w->numOfRequiredStar(), required) << "no fewer than the checkpoint before";
        required = w->numOfRequiredStar();
    }
    EXPECT_GT(placed, 0);
}

}  // namespace
}  // namespace morvella
