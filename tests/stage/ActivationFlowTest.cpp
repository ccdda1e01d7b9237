// The first stage played headless with its level content: the activation box takes the view's
// size at joins, no replacement group's content exists before the box reaches the group, and
// each group the box passes creates its content there, again only once the box has left it
// and come back (a group keeps no record of having been activated).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FirstStage.h"
#include "core/helpers/RNGStateStack.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/activation/CollisionActivator.h"
#include "stage/levels/DefaultReplacementUnit.h"
#include "stage/levels/DefaultReplacementUnitGroup.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using State = GameMain::StateIs;

struct Box {
    float left, right, bottom, top;
    bool Overlaps(const Box& o, float margin) const {
        return left - margin <= o.right && o.left <= right + margin && bottom - margin <= o.top &&
               o.bottom <= top + margin;
    }
};

Box BoxOf(const engine::BoxCollider& collider) {
    const engine::Vector3 p = collider.transform().position();
    const engine::Vector2 half{collider.size().x * 0.5f, collider.size().y * 0.5f};
    return {p.x - half.x, p.x + half.x, p.y - half.y, p.y + half.y};
}

class ActivationFlowTest : public ::testing::Test {
protected:
    void SetUp() override { testing::SelectFirstStage(); }
    void TearDown() override { testing::EndStage(harness); }
    GameMain* StartStage() { return testing::LoadStage(harness); }
    static engine::BoxCollider* ActivationBox() {
        engine::SceneObject* area = engine::FindObject("CameraRig/Arm/Main Camera/ActivationArea");
        return area ? area->GetComponent<engine::BoxCollider>() : nullptr;
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
};

TEST_F(ActivationFlowTest, TheBoxTakesTheViewOfTheChainsLengthAtEachJoin) {
    ASSERT_NE(StartStage(), nullptr);
    engine::BoxCollider* box = ActivationBox();
    ASSERT_NE(box, nullptr);
    auto* activator = box->sceneObject()->GetComponent<CollisionActivator>();
    ASSERT_NE(activator, nullptr);
    ASSERT_FLOAT_EQ(activator->targetCamera()->aspect(), 0.5625f);
    EXPECT_FLOAT_EQ(box->size().x, 7.875f) << "the scene's size until the first join";

    MVRuntimeData::set_ConnectionCount(1);  // the settings' camera size 12
    activator->OnConnectCharacter(nullptr);
    EXPECT_FLOAT_EQ(box->size().x, 14.625f);
    EXPECT_FLOAT_EQ(box->size().y, 26);
    EXPECT_EQ(box->offset(), (engine::Vector2{0, 0}));
}

TEST_F(ActivationFlowTest, EachGroupCreatesItsContentWhenTheBoxReachesItAndNotBefore) {
    GameMain* main = StartStage();
    ASSERT_NE(main, nullptr);
    engine::BoxCollider* box = ActivationBox();
    ASSERT_NE(box, nullptr);

    struct Unit {
        const DefaultReplacementUnitGroup* group;
        engine::Vector3 position;
        int created = 0;
        bool left = false;  // the box has (nearly) left the group since the unit last created
    };
    std::vector<Unit> units;
    std::map<const DefaultReplacementUnitGroup*, bool> reached;
    for (auto* group : engine::FindObjectsOfType<DefaultReplacementUnitGroup>()) {
        reached[group] = false;
        for (const auto& unit : group->units())
            if (unit) units.push_back({group, unit->transform().position()});
    }
    ASSERT_GE(units.size(), 30u);

    // Characters stand as figures; the ragdolls they turn into are made by them, not by units.
    std::set<std::string> kinds{
        "FarmerFigure", "MaidFigure", "GuardFigure", "SumoFigure",       "Block",
        "Car",          "Sheep",      "ParkedCar",   "FloatingCrate",    "MeatPie",
        "Sausage",      "Spam",       "Hoop",        "AccelerationHoop", "HuraHoop",
        "Sign",         "Pot",        "PaperKite",   "HuraHoopKnockOff", "StreetSign"};
    for (int coin = 1; coin <= 10; ++coin) kinds.insert("C_" + std::to_string(coin));
    std::set<engine::InstanceId> seen;
    for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects())
        seen.insert(root->GetInstanceID());
    int strays = 0;
    // New level objects each frame: each must sit at a unit of a group the box is reaching.
    auto check = [&] {
        const Box now = BoxOf(*box);
        for (auto& [group, was] : reached)
            if (!was && BoxOf(*group->groupCollider()).Overlaps(now, 0)) was = true;
        // A frame's travel of slack: the box's shape follows its object after each step.
        for (Unit& unit : units) unit.left |= !BoxOf(*unit.group->groupCollider()).Overlaps(now, -0.3f);
        for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects()) {
            if (!seen.insert(root->GetInstanceID()).second || !kinds.contains(root->name())) continue;
            const engine::Vector3 p = root->transform().position();
            auto nearest = std::min_element(units.begin(), units.end(), [&](const Unit& a, const Unit& b) {
                return std::hypot(a.position.x - p.x, a.position.y - p.y) <
                       std::hypot(b.position.x - p.x, b.position.y - p.y);
            });
            if (std::hypot(nearest->position.x - p.x, nearest->position.y - p.y) > 0.5f) {
                ++strays;
                continue;
            }
            ++nearest->created;
            if (nearest->created > 1) {
                EXPECT_TRUE(nearest->left)
                    << root->name() << " at y " << p.y << " made again while the box stayed on it";
            }
            nearest->left = false;
            EXPECT_TRUE(BoxOf(*nearest->group->groupCollider()).Overlaps(now, 2))
                << root->name() << " at y " << p.y << " made while the box spans " << now.bottom << ".."
                << now.top;
        }
    };
    check();
    for (const Unit& unit : units) EXPECT_EQ(unit.created, 0) << "nothing inside the box at load";

    harness.Tap({270, 480});
    const bool ended = harness.StepUntil(
        [&] {
            check();
            return main->currentStateIs() == State::IntoTheMouth;
        },
        60 * 120);
    ASSERT_TRUE(ended) << "state " << static_cast<int>(main->currentStateIs());
    EXPECT_EQ(strays, 0) << "level objects made away from every unit";
    EXPECT_GT(MVRuntimeData::ConnectionCount(), 5) << "characters made ahead of the chain joined it";
    int passed = 0;
    for (const Unit& unit : units) {
        SCOPED_TRACE(unit.position.y);
        EXPECT_EQ(unit.created > 0, reached[unit.group]) << "made where the box passed";
        passed += reached[unit.group];
    }
    EXPECT_GE(passed, 30) << "the box went down the whole level";
}

}  // namespace
}  // namespace morvella
