// The city behind each stage of the route (tools/city/make_city.py): every stage's background
// resolves and holds its layers: a sky from above the start to below the street, the far row
// pinned to the view and scrolled through the same material it is drawn with, and the near row
// standing beside the fall; all of it behind the level's own content, in pictures no other
// stage uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FirstStage.h"
#include "core/settings/MVGameSettings.h"
#include "engine/input/InputRecording.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "map/MapWaypointDataList.h"
#include "map/WaypointTypeHelper.h"
#include "stage/BackgroundScroller.h"
#include "stage/GameMain.h"
#include "stage/levels/LevelSettings.h"
#include "stage/scenery/CameraLocalObject.h"
#include "support/GameSettingsTest.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// The level's own scenery and everything in play draw from this order up.
constexpr int kLevelContentOrder = -8;

struct Layers {
    std::vector<std::pair<float, float>> fullWidth;  // y ranges of pieces across the stage's width
    int farColumns = 0;
    bool farDrawnWithItsScrolledMaterial = true;
    bool nearLeft = false, nearRight = false;  // a picture beside the fall, in the view's reach
    std::set<const engine::Texture2D*> textures;
    int renderers = 0;
    int inFrontOfTheLevel = 0;
};

Layers Inspect(engine::SceneObject& root) {
    Layers out;
    std::set<const engine::Material*> scrolled;
    for (BackgroundScroller* scroller : root.GetComponentsInChildren<BackgroundScroller>(true)) {
        if (!scroller->sceneObject()->GetComponent<Levels::CameraLocalObject>() ||
            scroller->sceneObject()->name() != "FarRow")
            continue;
        for (const auto& s : scroller->scrollSettingsList())
            if (s.mat && s.scrollScale != 0) scrolled.insert(s.mat.get());
        for (auto* r : scroller->sceneObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            if (!r->sprite() || !r->sprite()->texture()) continue;
            ++out.farColumns;
            if (!scrolled.count(r->sharedMaterial().get())) out.farDrawnWithItsScrolledMaterial = false;
        }
    }
    // The level's own scenery that a background may carry is no part of the city.
    engine::Transform* scenery = root.transform().Find("Scenery");
    for (auto* r : root.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (scenery && r->transform().IsChildOf(scenery)) continue;
        ++out.renderers;
        if (r->sortingOrder() >= kLevelContentOrder) ++out.inFrontOfTheLevel;
        if (r->sprite() && r->sprite()->texture()) out.textures.insert(r->sprite()->texture().get());
        engine::Rect b;
        if (!r->TryGetBounds(b)) continue;
        if (b.xMin() <= -25 && b.xMax() >= 25) out.fullWidth.push_back({b.yMin(), b.yMax()});
        if (r->sprite() && r->sprite()->texture() && !scrolled.count(r->sharedMaterial().get())) {
            if (b.xMax() > -17 && b.xMin() < -10 && b.xMax() < 0) out.nearLeft = true;
            if (b.xMin() < 17 && b.xMax() > 10 && b.xMin() > 0) out.nearRight = true;
        }
    }
    return out;
}

// The lowest y down to which the ranges cover [top, ...] without a gap.
float CoveredDownFrom(std::vector<std::pair<float, float>> ranges, float top) {
    std::sort(ranges.begin(), ranges.end(), [](auto a, auto b) { return a.second > b.second; });
    float reached = top;
    for (auto [low, high] : ranges) {
        if (high < reached - 0.01f) break;
        reached = std::min(reached, low);
    }
    return reached;
}

class CityBackgroundTest : public testing::GameSettingsTest {
protected:
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
};

TEST_F(CityBackgroundTest, EachStageFallsPastASkyAFarRowAndANearRowOfItsOwn) {
    auto route = MVGameSettings::main()->waypointDataList();
    ASSERT_NE(route, nullptr);
    std::map<const engine::Texture2D*, std::string> owner;
    int stages = 0;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        if (!w || w->waypointType() != WaypointType::Stage) continue;
        SCOPED_TRACE(w->id());
        ++stages;
        ASSERT_NE(w->levelSettings(), nullptr);
        ASSERT_NE(w->levelSettings()->levelEnvironmentBGPrefab(), nullptr) << "the background resolves";
        engine::SceneObject* root = engine::Instantiate(w->levelSettings()->levelEnvironmentBGPrefab());
        ASSERT_NE(root, nullptr);
        const Layers layers = Inspect(*root);
        engine::Destroy(root);

        const float bottom = w->levelSettings()->bottomPosition();
        EXPECT_LT(CoveredDownFrom(layers.fullWidth, 20), bottom - 20)
            << "the sky reaches from above the start to below the street without a gap";
        EXPECT_GE(layers.farColumns, 2) << "the far row's pictures";
        EXPECT_TRUE(layers.farDrawnWithItsScrolledMaterial) << "the far row is drawn with what scrolls";
        EXPECT_TRUE(layers.nearLeft && layers.nearRight) << "the near row on both sides of the fall";
        EXPECT_EQ(layers.inFrontOfTheLevel, 0) << "everything behind the level's content";
        // The undrawn frame walks every renderer for visibility.
        EXPECT_LE(layers.renderers, 80);
        for (const engine::Texture2D* t : layers.textures) {
            if (t == engine::Assets::Get<engine::Texture2D>("sprites/stage/Clouds").get()) continue;
            auto [it, fresh] = owner.emplace(t, w->id());
            EXPECT_TRUE(fresh || it->second == w->id()) << "a picture " << it->second << " draws too";
        }
    }
    EXPECT_GE(stages, 10);
}

// Not run with the suite: pictures of each stage's start, middle and mouth for looking at the
// backgrounds (MORVELLA_CITY_SHOTS names the folder; --gtest_also_run_disabled_tests).
TEST(CityBackgroundPictures, DISABLED_OfEachStage) {
    const char* folder = std::getenv("MORVELLA_CITY_SHOTS");
    ASSERT_NE(folder, nullptr);
    for (const char* stage : {"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10"}) {
        SCOPED_TRACE(stage);
        testing::Harness play{
            {.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0}};
        testing::SelectFirstStage();
        auto route = MVGameSettings::main()->waypointDataList();
        auto waypoint = route->GetWaypointData(stage);
        ASSERT_NE(waypoint, nullptr);
        route->set_selected(waypoint);
        const std::string input = std::string(MORVELLA_TEST_ASSETS) + "/input/route/" + stage + "-well.txt";
        engine::InputRecording recording;
        const bool replay =
            std::filesystem::exists(input) && engine::InputRecording::TryLoad(input, recording);
        GameMain* main = testing::LoadStage(play);
        ASSERT_NE(main, nullptr);
        if (replay)
            engine::InputRecording::StartReplay(std::move(recording));
        else
            play.Tap({270, 480});
        const float bottom = waypoint->levelSettings()->bottomPosition();
        auto shot = [&](const char* when) {
            play.SavePicture(std::filesystem::path(folder) / (std::string(stage) + "-" + when + ".png"));
        };
        play.StepUntil([&] { return main->currentStateIs() == GameMain::StateIs::InAir; }, 60 * 30);
        play.Step(90);
        shot("start");
        play.StepUntil([&] { return engine::Camera::main()->transform().position().y < bottom * 0.5f; },
                       60 * 120);
        shot("middle");
        play.StepUntil([&] { return main->currentStateIs() == GameMain::StateIs::IntoTheMouth; }, 60 * 120);
        play.Step(30);
        shot("mouth");
        testing::EndStage(play);
        MVGameSettings::set_main(nullptr);
    }
}

}  // namespace
}  // namespace morvella
