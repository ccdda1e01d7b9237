// The fourth stage, whose level root the level tool made from formations: it loads, its groups
// come linked to their units, and the activation box creates each group's content as the fall
// passes it. The stage scene's unused follower camera sits where the stage object names it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/levels/DefaultReplacementUnit.h"
#include "stage/levels/DefaultReplacementUnitGroup.h"
#include "stage/scenery/StageCameraController.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using State = GameMain::StateIs;

class ToolMadeLevelTest : public ::testing::Test {
protected:
    // The waypoint has to be selected before the level scene loads, since the selection decides
    // which level root appears. The test confirms the choice by looking for S04Root.
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
        ASSERT_NE(MVGameSettings::main(), nullptr);
        auto waypoints = MVGameSettings::main()->waypointDataList();
        waypoints->set_selected(waypoints->GetWaypointData("S04"));
    }
    void TearDown() override {
        harness.Load("Main_Level");
        harness.Step(1);
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
};

TEST_F(ToolMadeLevelTest, TheBoxCreatesEachGroupsContentAsTheFallPassesIt) {
    harness.Load("Main");
    harness.Step(1);
    GameMain* main = GameMain::instance();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->stageCamera(), nullptr) << "the stage object names the follower";
    EXPECT_EQ(main->stageCamera()->camera(), nullptr) << "which has no camera to move";
    // The level is added to the main scene instead of replacing it, so the GameMain fetched above
    // stays valid for the whole test.
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    ASSERT_NE(engine::FindObject("S04Root"), nullptr) << "the tool-made root, not the first stage's";

    // A unit's place as it was right after loading, and how many objects were later seen to appear
    // there. The position is a copy, so it can be compared without going back to the unit.
    struct Unit {
        engine::Vector3 position;
        int created = 0;
    };
    std::vector<Unit> units;
    int groups = 0;
    for (auto* group : engine::FindObjectsOfType<DefaultReplacementUnitGroup>()) {
        ++groups;
        ASSERT_NE(group->groupCollider(), nullptr);
        EXPECT_GE(group->groupCollider()->size().x, 2);
        // Comparing the list with the child count finds a unit that sits under its group but was
        // never linked to it.
        ASSERT_EQ(group->units().size(), static_cast<size_t>(group->transform().childCount()))
            << "every unit of a group is linked";
        for (const auto& unit : group->units()) {
            ASSERT_TRUE(unit);
            units.push_back({unit->transform().position()});
        }
    }
    ASSERT_GE(groups, 20);
    // The search starts at 0, so the result is at most 0, and it is below -400 only if some unit
    // really lies that deep.
    const float lowest = [&] {
        float y = 0;
        for (const Unit& u : units) y = std::min(y, u.position.y);
        return y;
    }();
    EXPECT_LT(lowest, -400) << "the sections reach down the whole level";

    // Characters stand as figures; the ragdolls they turn into are made by them, not by units.
    const std::set<std::string> kinds{
        "FarmerFigure", "MaidFigure", "GuardFigure", "SumoFigure", "Block",     "MeatPie",         "Sausage",
        "Spam",         "Hoop",       "Sign",        "Pot",        "PaperKite", "AccelerationHoop"};
    // Roots that are already present go in first, so check looks only at those that appear
    // afterwards.
    std::set<engine::InstanceId> seen;
    for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects())
        seen.insert(root->GetInstanceID());
    int strays = 0;
    float deepest = 0;
    // Matches each new root object to the unit it was made at. It has to run every frame: an
    // object is judged once, when first seen, because it may move away from its unit later.
    auto check = [&] {
        for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects()) {
            // The insert comes first, so every root is remembered whatever its name; one seen
            // before, or of a name not listed above, is then passed over.
            if (!seen.insert(root->GetInstanceID()).second || !kinds.contains(root->name())) continue;
            const engine::Vector3 p = root->transform().position();
            Unit* nearest = nullptr;
            float best = 1e9f;
            for (Unit& u : units) {
                const float d = std::hypot(u.position.x - p.x, u.position.y - p.y);
                // The comma keeps both assignments under the one if, so the distance and its unit
                // change together.
                if (d < best) best = d, nearest = &u;
            }
            // An object 0.22 away from its nearest unit counts for that unit, while one 0.8 away
            // is a stray and touches neither the unit's count nor the deepest point.
            if (!nearest || best > 0.5f) {
                ++strays;
                continue;
            }
            ++nearest->created;
            deepest = std::min(deepest, p.y);
        }
    };
    check();
    int atLoad = 0;
    for (const Unit& u : units) atLoad += u.created > 0 && u.position.y < -40;
    EXPECT_EQ(atLoad, 0) << "nothing far below the start exists before the box gets there";

    harness.Tap({270, 480});
    // The check sits in the condition so that it runs each time the condition is asked, up to and
    // including the time the mouth is reached. The limit of 7200 frames is two minutes at 60
    // frames a second.
    const bool ended = harness.StepUntil(
        [&] {
            check();
            return main->currentStateIs() == State::IntoTheMouth;
        },
        60 * 120);
    ASSERT_TRUE(ended) << "state " << static_cast<int>(main->currentStateIs());
    EXPECT_EQ(strays, 0) << "level objects made away from every unit";
    int made = 0;
    // Adds one for each unit with at least one object, so a unit that made several still counts
    // once.
    for (const Unit& u : units) made += u.created > 0;
    EXPECT_GE(made, static_cast<int>(units.size()) / 2) << "most units were passed and made";
    // Only matched objects move this value, so a stray far down could not satisfy it.
    EXPECT_LT(deepest, -400) << "content was made all the way down";
}

}  // namespace
}  // namespace morvella
