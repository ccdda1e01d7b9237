// The first stage's start and its score effects in the real scenes: the hand that holds the
// first character lets go on the tap, the tap's steps reach the scene's start hinge, and the
// score effects draw from pools the scene wires up.

#include <gtest/gtest.h>

#include <string>

#include "FirstStage.h"
#include "chain/PeltoCharacter.h"
#include "engine/animation/Animation.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "stage/MainSceneMaster.h"
#include "stage/levels/StartingPosition.h"
#include "stage/scoring/HoopComboScore.h"
#include "stage/scoring/ParticleSystemPoolDictionary.h"
#include "stage/scoring/ScoreEffectEmitter.h"
#include "stage/scoring/UIScorePopupEffectPool.h"

namespace morvella {
namespace {

using State = GameMain::StateIs;

// The harness is a member, so it is built before SetUp chooses the stage and is still alive when
// TearDown hands it to EndStage. Each test loads the stage itself, after that choice is made.
class StageStartTest : public ::testing::Test {
protected:
    void SetUp() override { testing::SelectFirstStage(); }
    void TearDown() override { testing::EndStage(harness); }
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
};

TEST_F(StageStartTest, TheHandHoldsTheFirstCharacterUntilTheTapAndThenLetsGo) {
    GameMain* main = testing::LoadStage(harness);
    ASSERT_NE(main, nullptr);
    MainSceneMaster* master = MainSceneMaster::instance();
    ASSERT_NE(master, nullptr);
    EXPECT_NE(master->hoopComboScore(), nullptr);
    auto* start = dynamic_cast<StartingPosition*>(master->startingPosition());
    ASSERT_NE(start, nullptr);
    // The same joint is reached by two ways, from the game and from the starting position. If they
    // differed, the tap could switch off a hinge that holds nothing while the character stayed
    // hanging.
    engine::HingeJoint* hinge = main->startConnection();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge, start->connector()) << "the start hinge is the one that holds the character";
    ASSERT_NE(main->initialCharacter(), nullptr);
    EXPECT_EQ(hinge->connectedBody(), main->initialCharacter()->GetStartConnector());
    engine::Animator* hand = start->animator();
    ASSERT_NE(hand, nullptr);
    // Half a second without input shows that nothing but the tap lets go: the hand settles in its
    // holding state and the hinge stays on.
    harness.Step(30);
    EXPECT_TRUE(hand->GetCurrentStateInfo(0).IsName("Holding"));
    EXPECT_TRUE(hinge->enabled());
    const engine::Camera* camera = engine::Camera::main();
    engine::Transform* palm = start->transform().Find("Hand/Palm");
    ASSERT_NE(palm, nullptr);
    // Viewport y grows upwards and is 1 at the top edge, so below 1 the palm is under that edge.
    // The last check of this test asks for the opposite.
    EXPECT_LT(camera->WorldToViewportPoint(palm->position()).y, 1) << "the hand is seen";

    harness.Tap({270, 480});
    ASSERT_TRUE(harness.StepUntil([&] { return main->currentStateIs() == State::InAir; }, 60));
    // StepUntil returns on the first frame that reports InAir, so one more frame is run before the
    // hinge is looked at.
    harness.Step(1);
    EXPECT_FALSE(hinge->enabled()) << "the tap's fifth step";
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    EXPECT_TRUE(hand->GetCurrentStateInfo(0).IsName("Released"));
    // The height is taken after the release, so the fall measured below owes nothing to the time
    // spent hanging.
    const float heldY = main->initialCharacter()->transform().position().y;
    harness.Step(90);
    EXPECT_LT(main->initialCharacter()->transform().position().y, heldY - 1) << "the character falls free";
    EXPECT_GT(camera->WorldToViewportPoint(palm->position()).y, 1) << "the hand has left the view";
}

TEST_F(StageStartTest, AScoreShowsAMoneyBurstAndANumberFromTheScenesPools) {
    ASSERT_NE(testing::LoadStage(harness), nullptr);
    ScoreEffectEmitter* emitter = ScoreEffectEmitter::instance();
    ASSERT_NE(emitter, nullptr);
    ParticleSystemPoolDictionary* pools = emitter->effectDict();
    ASSERT_NE(pools, nullptr);
    ASSERT_NE(emitter->scorePopupEffectPool(), nullptr);

    // One burst for each size a score names, and a number in the key's style.
    struct Case {
        // The key picks the score data and is what gets emitted; the pool is the one its burst has
        // to come from.
        const char* key;
        ParticleSystemPoolDictionary::Pool* pool;
    };
    // The rounds share one scene, and each search below takes whatever is active in a pool. The
    // checks at the end of a round, that both effects are inactive again, therefore also keep an
    // old effect from being taken for the next round's.
    for (const Case& c :
         {Case{"Farmer Attach", pools->moneySmall()}, Case{"Farmer Eaten", pools->moneyMedium()},
          Case{"Hoop Combo 3", pools->moneyLarge()}}) {
        SCOPED_TRACE(c.key);
        auto data = ScoreData::Find(c.key);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(c.pool, nullptr);
        // A place away from the origin, so an effect left at a default position would not pass.
        const engine::Vector3 at{2, 4, 0};
        emitter->Emit(c.key, at);
        engine::ParticleSystem* burst = nullptr;
        // Pool entries can be null and are skipped; if several were active, the last one would be
        // taken.
        for (const auto& p : c.pool->objectList())
            if (p && p->sceneObject()->activeInHierarchy()) burst = p.get();
        ASSERT_NE(burst, nullptr) << "a burst of the score's size";
        EXPECT_EQ(burst->transform().position(), at);
        // The burst is already active and in place right after Emit, but its particles are counted
        // only after a few frames.
        harness.Step(3);
        EXPECT_GT(burst->particleCount(), 0);
        UIScorePopupEffect* shown = nullptr;
        for (const auto& p : emitter->scorePopupEffectPool()->objectList())
            if (p && p->sceneObject()->activeInHierarchy()) shown = p.get();
        ASSERT_NE(shown, nullptr) << "a number";
        // The number stands over the place of the score.
        engine::Vector2 corners[4];
        // Corners 0 and 2 are taken as diagonal opposites, so their mean is the centre: x values
        // of 200 and 260 give 230. That centre may be 2 pixels off the projected place on either
        // axis.
        ASSERT_TRUE(shown->rectTransform()->GetScreenCorners(corners));
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(at);
        EXPECT_NEAR((corners[0].x + corners[2].x) / 2, screen.x, 2);
        EXPECT_NEAR((corners[0].y + corners[2].y) / 2, screen.y, 2);
        const engine::Text* label =
            shown->transform().Find("Body/Label")->sceneObject()->GetComponent<engine::Text>();
        // The label is the bare number, with no sign or unit around it.
        EXPECT_EQ(label->text(), std::to_string(data->score));
        harness.Step(150);
        EXPECT_FALSE(burst->sceneObject()->activeInHierarchy()) << "back in its pool";
        EXPECT_FALSE(shown->sceneObject()->activeInHierarchy());
    }
}

}  // namespace
}  // namespace morvella
