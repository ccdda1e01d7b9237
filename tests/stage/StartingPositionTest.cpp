// The first character: hung at the starting position, then let go; and the scores of the
// chain's joins and swallows.

#include <gtest/gtest.h>

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "stage/levels/StartingPosition.h"
#include "stage/objects/FallingItem.h"
#include "stage/scoring/ScoreStore.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::FindObject;

class StartingPositionTest : public ::testing::Test {
protected:
    // The settings and gravity are in place before the scene loads, so its objects find them from
    // the start. The cast gives null both for a missing instance and for one of another kind, and
    // a fatal failure here keeps the test body from running.
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/score/Settings"));
        engine::Physics::set_gravity({0, -9.81f});
        harness.Load("Start");
        start = dynamic_cast<StartingPosition*>(BaseStartingPosition::instance());
        ASSERT_NE(start, nullptr);
    }
    // The main settings are a global pointer, so they are cleared for whichever test comes next.
    void TearDown() override { MVGameSettings::set_main(nullptr); }
    std::shared_ptr<engine::Template> Character() const {
        return engine::Assets::Get<engine::Template>("templates/Character");
    }
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
    StartingPosition* start = nullptr;
};

TEST_F(StartingPositionTest, TheFirstCharacterHangsAtTheConnectorAsMasterWithoutOrnaments) {
    PeltoCharacter* first = start->Connect(Character());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state(), PeltoCharacter::State::Master);
    EXPECT_EQ(first->transform().position(), engine::Vector3(2, 10, 0)) << "at the connector";
    EXPECT_FLOAT_EQ(first->transform().rotation(), 0) << "with no rotation";
    engine::HingeJoint* hinge = start->connector();
    EXPECT_EQ(hinge->connectedBody(), first->GetStartConnector());
    // With automatic configuration off and both anchors at zero, the hinge pins the start
    // connector's own origin to its own, so the character hangs exactly at the connector instead
    // of at an offset worked out from where the bodies stood.
    EXPECT_FALSE(hinge->autoConfigureConnectedAnchor());
    EXPECT_EQ(hinge->anchor(), engine::Vector2(0, 0));
    EXPECT_EQ(hinge->connectedAnchor(), engine::Vector2(0, 0));
    harness.Step(1);
    EXPECT_EQ(first->sceneObject()->transform().Find("Hat"), nullptr) << "the ornaments are gone";

    // Hanging: after a second the character has not fallen away from the hinge.
    harness.Step(60);
    // In free fall a second would carry it about 4.9 units down, so a limit of 0.1 clearly tells
    // hanging from falling.
    EXPECT_LT((first->GetStartConnector()->transform().position() - engine::Vector3(2, 10, 0)).magnitude(),
              0.1f);
    EXPECT_FALSE(FindObject("Start")->GetComponent<engine::Animator>()->IsInState("Released"));

    // Release empties the joint at once, while the animator is given frames to reach its state.
    // Half a second of free fall is about 1.2 units, which takes the connector from 10 to roughly
    // 8.8, under the limit of 9.
    start->Release();
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    harness.Step(30);
    EXPECT_TRUE(FindObject("Start")->GetComponent<engine::Animator>()->IsInState("Released"));
    EXPECT_LT(first->GetStartConnector()->transform().position().y, 9) << "free, it falls";
}

TEST_F(StartingPositionTest, ATemplateWithoutACharacterHangsNothing) {
    harness.ExpectErrors("cannot instantiate a missing template");
    // Two ways to have no character: no template at all, and a template whose object carries none.
    // Both return null and leave the hinge empty.
    EXPECT_EQ(start->Connect(nullptr), nullptr);
    EXPECT_EQ(start->Connect(engine::Assets::Get<engine::Template>("templates/BG")), nullptr);
    EXPECT_EQ(start->connector()->connectedBody(), nullptr);
}

TEST_F(StartingPositionTest, TheChainsFirstCharacterScoresNoJoinTheSecondDoes) {
    harness.Step(1);
    auto* store = dynamic_cast<ScoreStore*>(BaseScoreStore::instance());
    auto* chain = MorvellaManager::instance();
    ASSERT_NE(chain, nullptr);
    PeltoCharacter* first = start->Connect(Character());
    harness.Step(1);  // a Master hands itself in at its first frame
    // Adding the character again after it has handed itself in would be a second call for the same
    // join, so it is added by hand only when the chain is still empty.
    if (chain->Characters().empty()) chain->AddPeltoCharacter(first);
    // The store answers -1, not 0, for a kind that has no entry yet.
    EXPECT_EQ(store->GetTypeCount(ScoreData::ScoreType::Attach), -1) << "no score for the first join";

    PeltoCharacter* second = engine::Instantiate(Character())->GetComponent<PeltoCharacter>();
    chain->AddPeltoCharacter(second);
    EXPECT_EQ(store->GetTypeCount(ScoreData::ScoreType::Attach), 1);

    // Both characters score when swallowed, also the first, whose join gave nothing. The two are
    // gathered in one entry with a count of 2 instead of two entries.
    MVRuntimeEvents::OnEnterMouth().Invoke(second);
    MVRuntimeEvents::OnEnterMouth().Invoke(first);
    ASSERT_EQ(store->GetEarningList(ScoreData::ScoreType::Eaten).size(), 1u);
    EXPECT_EQ(store->GetEarningList(ScoreData::ScoreType::Eaten)[0].count, 2);

    auto* item = engine::Instantiate(engine::Assets::Get<engine::Template>("templates/Pie"))
                     ->GetComponent<FallingItem>();
    MVRuntimeEvents::OnGetItem().Invoke(item);
    EXPECT_EQ(store->GetTypeCount(ScoreData::ScoreType::Item), 1) << "an item scores its kind";
    // One join at 50, two swallows at 70 and one item at 10: 50 + 140 + 10 = 200.
    EXPECT_EQ(store->CalcTotalScore(), 50 + 2 * 70 + 10);
}

}  // namespace
}  // namespace morvella
