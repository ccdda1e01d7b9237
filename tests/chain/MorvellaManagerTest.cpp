// The chain manager: starting speeds of newcomers, the head choice, knocking the head off,
// the line-up and the obstacles' knock-off.

#include <gtest/gtest.h>

#include "ChainTestKit.h"
#include "chain/DisconnectionCollision.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/Objects.h"

namespace morvella::chain_test {
namespace {

using ChainManagerTest = ChainTest;
using engine::Vector2;

// connect() raises the event synchronously, so a listener runs in the middle of the join: the
// count is already 2, while the head and the ordered list still describe the chain of one. Code
// that listens must not expect the newcomer in either.
TEST_F(ChainManagerTest, ConnectionEventSeesTheNewCountButTheOldHead) {
    PeltoCharacter* master = Spawn("Stick", {0, 0}, State::Master);
    harness.Step(1);
    PeltoCharacter* c = Spawn("Stick", {3, -2});
    harness.Step(1);
    int seenCount = 0;
    PeltoCharacter* seenHead = nullptr;
    size_t seenOrder = 0;
    // The listener writes to locals of this test by reference, so it has to be removed before they
    // go out of scope.
    auto id = MVRuntimeEvents::OnConnectCharacter().AddListener([&](PeltoCharacter* joined) {
        EXPECT_EQ(joined, c);
        seenCount = MVRuntimeData::ConnectionCount();
        seenHead = manager->Underside();
        seenOrder = manager->UndersideOrderedCharacters().size();
    });
    Top(c)->connect(Bottom(master));
    MVRuntimeEvents::OnConnectCharacter().RemoveListener(id);
    EXPECT_EQ(seenCount, 2);
    EXPECT_EQ(seenHead, master);
    EXPECT_EQ(seenOrder, 1u);
    // Choosing by hand stands in for the next frame. The newcomer at y -2 lies below the master at
    // y 0, so it takes over as head and as the player object.
    manager->ChooseUnderside();
    EXPECT_EQ(manager->Underside(), c) << "the lower end becomes the head at the next choice";
    EXPECT_EQ(MVRuntimeData::PlayerObject<PeltoCharacter>(), c);
}

// The two ways of joining give different starting speeds. The old velocities of the newcomers, (3,
// 3) and (5, 5), are there to show that they are replaced and not added to.
TEST_F(ChainManagerTest, NewcomersStartAtTheChainsSpeedOrWithTheHeadsVelocity) {
    std::vector<PeltoCharacter*> chain = StandingChain(3);
    chain[0]->myRb2d()->set_velocity({1, -7});
    // At an end: every body at 1.1 times the target fall speed for the new count (4).
    PeltoCharacter* end = Spawn("Stick", {3, 6});
    harness.Step(1);
    end->myRb2d()->set_velocity({3, 3});
    Bottom(end)->connect(Top(chain[2]));
    ASSERT_EQ(end->state(), State::SingleConnection);
    // The curve is read at 4, the count after the join, not at the 3 of the standing chain. It
    // gives 10.3, so each body of the newcomer must fall at 1.1 x 10.3 = 11.33 with no sideways
    // speed, although the head moves at x 1.
    const float target = settings->connection2TargetVelocityCurve().Map(4);
    EXPECT_NEAR(target, 10.3f, 1e-4f);
    end->IterateRb2ds([&](engine::Rigidbody& body) {
        EXPECT_NEAR(body.velocity().x, 0, 1e-5f);
        EXPECT_NEAR(body.velocity().y, -1.1f * target, 1e-4f);
    });
    // In the middle: the head's velocity times the factor, as an impulse on a still body.
    PeltoCharacter* middle = Spawn("Stick", {-3, 4});
    harness.Step(1);
    // The head's velocity is set again because the step just run may have changed it. The join
    // reads it at the moment of connecting, and the newcomer ends at (1, -7) and not at (6, -2),
    // which a plain sum with its own (5, 5) would give.
    chain[0]->myRb2d()->set_velocity({1, -7});
    middle->myRb2d()->set_velocity({5, 5});
    Bottom(middle)->connect(Top(chain[1]));
    ASSERT_EQ(middle->state(), State::DoubleConnection);
    EXPECT_NEAR(middle->myRb2d()->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(middle->myRb2d()->velocity().y, -7, 1e-4f);
    ExpectTwoSided();
}

// The head is picked from the two ends by height. With equal heights the first entry of ends()
// wins, which here is the master.
TEST_F(ChainManagerTest, TheLowestLiveEndIsTheHeadAndTheEarlierWinsATie) {
    PeltoCharacter* master = Spawn("Stick", {0, 0}, State::Master);
    harness.Step(1);
    PeltoCharacter* c = Spawn("Stick", {0, 2});
    harness.Step(1);
    Bottom(c)->connect(Top(master));
    // Laid flat at one height: both ends equally low.
    master->transform().set_position({-1, 5});
    c->transform().set_position({1, 5});
    manager->ChooseUnderside();
    ASSERT_EQ(manager->ends().size(), 2u);
    EXPECT_EQ(manager->ends()[0], master);
    EXPECT_EQ(manager->Underside(), master);
    // A difference of 0.1 is enough to move the head. The ordered list is rebuilt from the new
    // head in the same call, so the master moves to index 1.
    c->transform().set_position({1, 4.9f});
    manager->ChooseUnderside();
    EXPECT_EQ(manager->Underside(), c);
    EXPECT_EQ(manager->UndersideOrderedCharacters()[1], master);
    // Off: the head stays.
    MVRuntimeData::set_CanChangeUnderside(false);
    // The master now lies far below the head, 0 against 4.9, so an unchanged head can only come
    // from the flag.
    master->transform().set_position({-1, 0});
    manager->ChooseUnderside();
    EXPECT_EQ(manager->Underside(), c);
}

TEST_F(ChainManagerTest, RemovingTheHeadLeavesItsBodiesAndLowersTheCount) {
    PeltoCharacter* lone = Spawn("Stick", {0, 0}, State::Master);
    harness.Step(1);
    // The last character cannot be removed: the call returns null and leaves the head and the
    // count as they were.
    EXPECT_EQ(manager->RemoveUnderside(), nullptr);
    EXPECT_EQ(manager->Underside(), lone);
    EXPECT_EQ(MVRuntimeData::ConnectionCount(), 1);

    PeltoCharacter* c = Spawn("Stick", {3, -2});
    harness.Step(1);
    Top(c)->connect(Bottom(lone));
    manager->ChooseUnderside();
    ASSERT_EQ(manager->Underside(), c);
    int disconnections = 0;
    auto id =
        MVRuntimeEvents::OnDisconnectCharacter().AddListener([&](PeltoCharacter*) { ++disconnections; });
    // The scene object is fetched while the component still exists, because it outlives the
    // component and is examined after the step.
    engine::SceneObject* body = c->sceneObject();
    EXPECT_EQ(manager->RemoveUnderside(), c);
    MVRuntimeEvents::OnDisconnectCharacter().RemoveListener(id);
    // Removing the head raises no disconnection event. Whoever depends on the count has to read
    // it, since no listener is told that it dropped from 2 to 1.
    EXPECT_EQ(disconnections, 0);
    EXPECT_EQ(manager->Underside(), lone);
    // The remaining character keeps SingleConnection although its link is gone. The state tells
    // how it joined, and IsConnected() on its points tells what is linked now.
    EXPECT_EQ(lone->state(), State::SingleConnection);
    EXPECT_EQ(manager->Characters().size(), 1u);
    EXPECT_EQ(manager->UndersideOrderedCharacters().size(), 1u);
    EXPECT_EQ(MVRuntimeData::ConnectionCount(), 1);
    EXPECT_FALSE(Bottom(lone)->IsConnected());
    // Both references are taken before the step that carries out the destruction. Afterwards they
    // can be tested for life, which the raw pointer c does not allow.
    engine::Ref<PeltoCharacter> removed(c);
    engine::Ref<engine::SceneObject> object(body);
    harness.Step(1);
    EXPECT_FALSE(removed) << "only the component goes";
    ASSERT_TRUE(object);
    EXPECT_NE(object->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(object->GetComponentsInChildren<PeltoPoint>().size(), 0u) << "its points went";
    // c points to a destroyed component by now, so it has to leave the fixture's list before the
    // links are checked.
    spawned.erase(std::find(spawned.begin(), spawned.end(), c));
    ExpectTwoSided();
}

TEST_F(ChainManagerTest, TheTailIsLiftedToHalfTheChainsLengthAboveTheHead) {
    std::vector<PeltoCharacter*> chain = StandingChain(5);
    for (int k = 0; k < 5; ++k) chain[k]->transform().set_position({0, 1.5f * k});
    manager->ChooseUnderside();
    ASSERT_EQ(manager->Underside(), chain[0]);
    auto& adjuster = manager->positionAdjuster();
    adjuster.set_usingVersion(MorvellaManager::PositionAdjuster::Version::v3);
    adjuster.set_distance(4);
    for (int k = 0; k < 5; ++k) chain[k]->transform().set_position({0, 1.5f * k});
    // Runs one adjustment with the lift on or off and returns the height wanted for the tail,
    // index 4 of 5. No physics step comes between the two calls, so the bodies keep their places
    // and the difference of the results is the lift alone.
    auto tailTarget = [&](bool lift) {
        MVRuntimeData::set_CanAdjustTailCharacter(lift);
        adjuster.Apply(1.0f / 60);
        return adjuster.datas()[4].targetPosition.y;
    };
    const float plain = tailTarget(false);
    // Four gaps of 1.5 put the tail 6 above the head. Half of the four wanted gaps of 4 is 8, so
    // the lift adds the missing 2.
    EXPECT_NEAR(tailTarget(true) - plain, 2, 1e-4f) << "L = 4 x 4 x 0.5 = 8, h = 6";
    // With dt' = 0.1 the first target hangs one spacing above the head, sagging by g dt'.
    EXPECT_NEAR(adjuster.datas()[1].targetPosition.y, 0 + 4, 1e-5f) << "no gravity in this fixture";
}

TEST_F(ChainManagerTest, LineUpPullsOnlyTheCharactersBehindTheHead) {
    for (auto version :
         {MorvellaManager::PositionAdjuster::Version::v1, MorvellaManager::PositionAdjuster::Version::v2,
          MorvellaManager::PositionAdjuster::Version::v3}) {
        SCOPED_TRACE(static_cast<int>(version));
        std::vector<PeltoCharacter*> chain = StandingChain(3);
        auto& adjuster = manager->positionAdjuster();
        adjuster.set_usingVersion(version);
        // With an impulse the velocity changes inside Apply(), so it can be read without a physics
        // step.
        adjuster.set_forceMode(engine::ForceMode::Impulse);
        // The second character far to the side and level with the head: pulled up and over.
        for (PeltoCharacter* c : chain) c->myRb2d()->set_velocity({0, 0});
        chain[0]->transform().set_position({0, 0});
        chain[1]->transform().set_position({3, 0});
        chain[2]->transform().set_position({0, 8});
        // The second character is as low as the head but is not an end, so it does not compete.
        // The other end stands at y 8.
        manager->ChooseUnderside();
        ASSERT_EQ(manager->Underside(), chain[0]);
        adjuster.Apply(1.0f / 60);
        EXPECT_EQ(chain[0]->myRb2d()->velocity(), Vector2(0, 0)) << "the head is never pushed";
        if (version == MorvellaManager::PositionAdjuster::Version::v1) {
            // Pointing up and left: weight 0.5 - 0.5 dot(n, up) of a correction (-3, 4)/5.
            EXPECT_NEAR(chain[1]->myRb2d()->velocity().x, -3 * 0.8f * 0.1f, 1e-4f);
            EXPECT_NEAR(chain[1]->myRb2d()->velocity().y, 4 * 0.8f * 0.1f, 1e-4f);
        } else {
            EXPECT_LT(chain[1]->myRb2d()->velocity().x, 0);
        }
        // Every version starts from a fresh manager. Immediate destruction keeps characters of
        // this round out of the next one, and the list is cleared because its pointers are dead.
        for (PeltoCharacter* s : spawned) engine::DestroyImmediate(s->sceneObject());
        spawned.clear();
        engine::DestroyImmediate(manager->sceneObject());
        manager = engine::SceneObject::Create("Manager")->AddComponent<MorvellaManager>();
        harness.Step(1);
    }
    // A chain of one: nothing to do.
    PeltoCharacter* lone = Spawn("Stick", {0, 0}, State::Master);
    harness.Step(1);
    manager->positionAdjuster().Apply(1.0f / 60);
    EXPECT_EQ(lone->myRb2d()->velocity(), Vector2(0, 0));
}

// An obstacle put against character i of a standing chain of 10 while that character moves.
TEST_F(ChainManagerTest, ObstaclesKnockOffOnlyTheTailHalfOnAFastOrBackwardHit) {
    struct Row {
        // Counted from the head, which is 0. In a chain of 10 the indices 4 and 5 lie on either
        // side of the middle.
        int index;
        float velocityX;  // the character's; the obstacle waits on its right
        bool cut;
    };
    const Row rows[] = {
        {4, 60, false}, {4, -5, false},  // the head's half, however it is hit
        {5, 60, true},                   // faster than 50
        {5, 20, false},                  // slow and head-on
        {5, -5, true},                   // moving away as the touch begins: dot below 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "index " << row.index << ", vx " << row.velocityX);
        std::vector<PeltoCharacter*> chain = StandingChain(10);
        ASSERT_EQ(manager->GetCharacterIndexInOrdered(chain[row.index]), row.index);
        PeltoCharacter* hit = chain[row.index];
        engine::SceneObject* wall = engine::SceneObject::Create("Wall");
        // The wall waits far away during its first step, so that the touch begins only after the
        // character has its velocity.
        wall->transform().set_position({50, 0});
        wall->AddComponent<engine::BoxCollider>()->set_size({1, 1});
        wall->AddComponent<DisconnectionCollision>();
        harness.Step(1);
        hit->myRb2d()->set_velocity({row.velocityX, 0});
        // The box is 1 wide, so its near side lies 0.65 - 0.5 = 0.15 to the right of the
        // character's centre and the touch begins in the next step.
        wall->transform().set_position(
            {hit->transform().position().x + 0.65f, hit->transform().position().y});
        harness.Step(1);
        EXPECT_EQ(!Top(hit)->IsConnected() && !Bottom(hit)->IsConnected(), row.cut);
        // A knock-off by an obstacle clears links and nothing else. Unlike RemoveUnderside(), it
        // leaves the state, the lists and the count of 10 alone.
        EXPECT_EQ(hit->state(), State::DoubleConnection) << "the state stays";
        EXPECT_EQ(manager->Characters().size(), 10u) << "the lists stay";
        EXPECT_EQ(MVRuntimeData::ConnectionCount(), 10);
        if (row.cut) {
            EXPECT_LT(hit->myRb2d()->velocity().x, -50) << "pushed away from the obstacle";
        }
        ExpectTwoSided();
        for (PeltoCharacter* s : spawned) engine::DestroyImmediate(s->sceneObject());
        spawned.clear();
        engine::DestroyImmediate(wall);
        engine::DestroyImmediate(manager->sceneObject());
        manager = engine::SceneObject::Create("Manager")->AddComponent<MorvellaManager>();
        harness.Step(1);
        // The new manager lacks the fixture's settings, so they are handed over before the next
        // row builds its chain.
        manager->set_worldSettings(settings);
    }
}

}  // namespace
}  // namespace morvella::chain_test
