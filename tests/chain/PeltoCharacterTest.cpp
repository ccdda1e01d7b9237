// Joining: the six tests of a touch, the four cases by the touched character's state, the
// two-sided record of every link, and the ornaments that drop off.

#include <gtest/gtest.h>

#include "ChainTestKit.h"
#include "chain/PeltoCharacterOrnament.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/Objects.h"

namespace morvella::chain_test {
namespace {

using PeltoJoinTest = ChainTest;

// A lone master becomes the head without being an end: ends() stays empty until the first join,
// which fills it with both characters at once. Neither the list of ends nor the state of the
// master may be used to tell whether a head exists.
TEST_F(PeltoJoinTest, ANewcomerStuckToTheLoneMasterMakesTwoEnds) {
    PeltoCharacter* master = Spawn("Stick", {0, 0}, State::Master);
    harness.Step(1);
    ASSERT_EQ(manager->Underside(), master) << "the first character hands itself in";
    ASSERT_EQ(MVRuntimeData::ConnectionCount(), 1);
    EXPECT_TRUE(manager->ends().empty());

    PeltoCharacter* c = Spawn("Stick", {0, 2});
    harness.Step(1);
    // The point that connect() is called on belongs to the newcomer and the argument is the
    // touched point. The direction matters, because the newcomer's body becomes the owner of the
    // joint.
    Bottom(c)->connect(Top(master));
    EXPECT_EQ(master->state(), State::SingleConnection);
    EXPECT_EQ(c->state(), State::SingleConnection);
    EXPECT_EQ(Bottom(c)->Connected(), master);
    EXPECT_EQ(manager->Characters().size(), 2u);
    EXPECT_EQ(manager->ends().size(), 2u);
    EXPECT_EQ(manager->Underside(), master) << "the head is chosen again only in the next frame";
    EXPECT_EQ(MVRuntimeData::ConnectionCount(), 2);
    ExpectTwoSided();

    // The hinge sits at the newcomer's anchor and the same coordinates on the other body.
    engine::HingeJoint* joint = Bottom(c)->ConnectedHingeJoint();
    EXPECT_EQ(joint->attachedRigidbody(), Bottom(c)->rb2d());
    EXPECT_EQ(joint->connectedBody(), Top(master)->rb2d());
    // Automatic configuration has to be off, or the engine would work out the connected anchor
    // itself and replace the coordinates set by the join.
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    EXPECT_EQ(joint->anchor(), engine::Vector2(0, -0.4f));
    EXPECT_EQ(joint->connectedAnchor(), engine::Vector2(0, -0.4f));
    EXPECT_FALSE(joint->useLimits());
    EXPECT_EQ(joint->breakForce(), engine::kUnbreakable);
    // The limit is applied through the master, yet it shows on the joint that was fetched from the
    // newcomer. Both points share one joint, which starts unbreakable and gets its break force of
    // 250 and torque of 10 only by this call.
    master->SetConnectedLimit();
    EXPECT_EQ(joint->breakForce(), 250);
    EXPECT_EQ(joint->breakTorque(), 10);
}

TEST_F(PeltoJoinTest, JoiningTableByTheTouchedCharactersState) {
    struct Row {
        const char* name;
        int chainLength;
        // Counted from the lower end that StandingChain() starts with, so 1 is the upper end of a
        // chain of two but the middle of a chain of three.
        int touched;           // index in the chain
        const char* newcomer;  // template
        const char* touchedPoint;
        bool joins;
        State newcomerState;
        // The state expected after the touch. For the disconnected row it also selects the
        // preparation, since that character has to be in this state beforehand.
        State touchedState;
    };
    // An end takes the newcomer on its free point, whichever of its points was touched. In the
    // second row Bottom already holds the link to the neighbour below, so the join moves over to
    // Top. A middle character has no free point, so its upper link is opened instead.
    const Row rows[] = {
        {"end, free point touched", 2, 1, "Stick", "Top", true, State::SingleConnection,
         State::DoubleConnection},
        {"end, its linked point touched: the free one is used", 2, 1, "Stick", "Bottom", true,
         State::SingleConnection, State::DoubleConnection},
        {"middle: put between", 3, 1, "Stick", "Top", true, State::DoubleConnection, State::DoubleConnection},
        {"disconnected: nothing", 3, 2, "Stick", "Top", false, State::Free, State::Disconnected},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<PeltoCharacter*> chain = StandingChain(row.chainLength);
        if (row.touchedState == State::Disconnected) manager->Disconnect(chain[row.touched]);
        PeltoCharacter* t = chain[row.touched];
        const size_t before = manager->Characters().size();
        // Placed 3 to the side, so the direct call below makes the touch and not the physics step.
        PeltoCharacter* c = Spawn(row.newcomer, {3, 2.0f * row.touched + 2});
        harness.Step(1);
        Bottom(c)->connect(Point(t, row.touchedPoint));
        EXPECT_EQ(c->state(), row.newcomerState);
        EXPECT_EQ(t->state(), row.touchedState);
        EXPECT_EQ(manager->Characters().size(), before + (row.joins ? 1 : 0));
        EXPECT_EQ(manager->IsConnected(c), row.joins);
        ExpectTwoSided();
        // Holds for the insertion row alone. The disconnected row also has three characters, but
        // nothing joins there.
        if (row.chainLength == 3 && row.joins) {
            // T - C - F: the old link between T and its upper neighbour went.
            EXPECT_EQ(Bottom(c)->Connected(), t);
            EXPECT_EQ(Top(c)->Connected(), chain[2]);
            EXPECT_EQ(Top(t)->Connected(), c);
            EXPECT_EQ(Bottom(chain[2])->Connected(), c);
            // The ordered list follows in the next frame. It then reads chain[0], the touched
            // character, the newcomer, chain[2], which puts the newcomer at index 2 of 4.
            harness.Step(1);
            EXPECT_EQ(manager->UndersideOrderedCharacters().size(), 4u);
            EXPECT_EQ(manager->GetCharacterIndexInOrdered(c), 2);
        }
        // Rows must not see each other's characters, so chain and manager are destroyed at once
        // and built anew. The new manager needs a step and the settings before the next chain.
        for (PeltoCharacter* s : spawned) engine::DestroyImmediate(s->sceneObject());
        spawned.clear();
        engine::DestroyImmediate(manager->sceneObject());
        manager = engine::SceneObject::Create("Manager")->AddComponent<MorvellaManager>();
        harness.Step(1);
        manager->set_worldSettings(settings);
    }
}

// The master's state, SingleConnection, says that it can take another character, but its one point
// is already in use. The join has to look for a free point as well, and when it finds none it must
// leave the newcomer free and the existing link untouched.
TEST_F(PeltoJoinTest, AnEndWithoutAFreePointTakesNoNewcomer) {
    PeltoCharacter* master = Spawn("OnePoint", {0, 0}, State::Master);
    harness.Step(1);
    PeltoCharacter* first = Spawn("Stick", {0, 2});
    harness.Step(1);
    Bottom(first)->connect(Top(master));
    ASSERT_EQ(master->state(), State::SingleConnection);
    PeltoCharacter* c = Spawn("Stick", {2, 0});
    harness.Step(1);
    Bottom(c)->connect(Top(master));
    EXPECT_EQ(c->state(), State::Free);
    EXPECT_EQ(master->state(), State::SingleConnection);
    EXPECT_EQ(manager->Characters().size(), 2u);
    EXPECT_EQ(Top(master)->Connected(), first);
    ExpectTwoSided();
}

// A newcomer with a single point touching a middle character: nothing is cut, it stays free.
TEST_F(PeltoJoinTest, AMiddleInsertionThatCannotFinishChangesNothing) {
    std::vector<PeltoCharacter*> chain = StandingChain(3);
    // A reference that can tell whether the joint still lives. An insertion needs two points on
    // the newcomer, one for each neighbour, and this has to be found out before the old joint is
    // destroyed.
    engine::Ref<engine::HingeJoint> kept(Top(chain[1])->ConnectedHingeJoint());
    PeltoCharacter* c = Spawn("OnePoint", {3, 2});
    harness.Step(1);
    int connections = 0;
    auto counter = MVRuntimeEvents::OnConnectCharacter().AddListener([&](PeltoCharacter*) { ++connections; });
    Top(c)->connect(Top(chain[1]));
    MVRuntimeEvents::OnConnectCharacter().RemoveListener(counter);
    // The message is matched by its text, so rewording it in the chain code makes this test fail.
    EXPECT_TRUE(harness.log().Contains("未接続の一番近いPeltoPointが見つかりません。"));
    EXPECT_EQ(c->state(), State::Free);
    EXPECT_EQ(chain[1]->state(), State::DoubleConnection);
    EXPECT_EQ(connections, 0);
    EXPECT_FALSE(manager->IsConnected(c));
    EXPECT_EQ(MVRuntimeData::ConnectionCount(), 3);
    EXPECT_EQ(Top(chain[1])->ConnectedHingeJoint(), kept.get());
    EXPECT_EQ(Top(chain[1])->Connected(), chain[2]);
    EXPECT_FALSE(Top(c)->IsConnected());
    // Destruction may wait until the end of the frame. An unchanged joint pointer right after the
    // call is therefore not enough, and the reference is tested after one more step.
    harness.Step(1);
    EXPECT_TRUE(kept) << "no joint was destroyed";
    ExpectTwoSided();
}

TEST_F(PeltoJoinTest, TheViewTestAndTheFlagGuardEveryTouch) {
    PeltoCharacter* master = Spawn("Stick", {0, 0}, State::Master);
    harness.Step(1);
    // Viewport y 1 exactly: the camera shows y -20..40.
    PeltoCharacter* border = Spawn("Stick", {2, 41});
    harness.Step(1);
    // Exact equality is intended: the border itself counts as inside, and a value slightly below 1
    // would not test that.
    ASSERT_EQ(camera->WorldToViewportPoint(Bottom(border)->transform().position()).y, 1.0f);
    PeltoCharacter* outside = Spawn("Stick", {-2, 41.5f});
    harness.Step(1);

    // Flag off: nothing happens and nothing is destroyed, even outside the view.
    MVRuntimeData::set_CanConnectCharacter(false);
    // The flag is looked at before the view. In the other order this refused touch would already
    // cost the outside character its point.
    EXPECT_FALSE(Bottom(outside)->checkConnection(Top(master)));
    harness.Step(1);
    EXPECT_NE(Bottom(outside), nullptr);
    MVRuntimeData::set_CanConnectCharacter(true);

    // Outside the view: that point is lost for good, the character stays free.
    engine::Ref<PeltoPoint> lost(Bottom(outside));
    Bottom(outside)->connect(Top(master));
    EXPECT_EQ(outside->state(), State::Free);
    harness.Step(1);
    EXPECT_FALSE(lost);
    // On the border: it sticks.
    Bottom(border)->connect(Top(master));
    EXPECT_EQ(border->state(), State::SingleConnection);
    EXPECT_EQ(Top(master)->Connected(), border);
    // A later touch through a point inside the view still sticks.
    outside->transform().set_position({-2, 30});
    harness.Step(1);
    // The upper point has to be used, since the lower one no longer exists. On the master the
    // lower point is taken, because the border character occupies the upper one.
    Top(outside)->connect(Bottom(master));
    EXPECT_EQ(outside->state(), State::SingleConnection);
    ExpectTwoSided();

    // Never with itself, whatever its state; never two free characters.
    EXPECT_FALSE(Top(master)->checkConnection(Bottom(master)));
    // Two characters that are both free belong to no chain, so neither can take the other in. A
    // null point is refused in the same way, without an error.
    PeltoCharacter* a = Spawn("Stick", {5, 0});
    PeltoCharacter* b = Spawn("Stick", {5, 2});
    harness.Step(1);
    EXPECT_FALSE(Top(a)->checkConnection(Bottom(a)));
    EXPECT_FALSE(Top(a)->checkConnection(Bottom(b)));
    EXPECT_FALSE(Top(a)->checkConnection(nullptr));
}

TEST_F(PeltoJoinTest, WithoutAMainCameraATouchKeepsThePointAndWarnsOnce) {
    PeltoCharacter* master = Spawn("Stick", {0, 0}, State::Master);
    PeltoCharacter* c = Spawn("Stick", {3, 4});  // apart: the touch below is the only one
    harness.Step(1);
    // Destroyed immediately, so that Camera::main() is null before the touch and not just after
    // the next frame.
    engine::DestroyImmediate(camera->sceneObject());
    ASSERT_EQ(engine::Camera::main(), nullptr);
    // Cleared after the setup, so the single warning counted below comes from the touch or from
    // the step after it.
    harness.log().Clear();
    engine::Ref<PeltoPoint> kept(Bottom(c));
    Bottom(c)->connect(Top(master));
    harness.Step(1);
    EXPECT_TRUE(kept) << "no view to be outside of";
    EXPECT_EQ(c->state(), State::Free);
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 1);
}

// A joint needs a body on the newcomer's side. Without one the join has to give up before either
// point records the other, as a record on the master alone would break the rule that links are
// two-sided.
TEST_F(PeltoJoinTest, APointWithoutABodyRecordsNoLink) {
    PeltoCharacter* master = Spawn("Stick", {0, 0}, State::Master);
    PeltoCharacter* ghost = Spawn("Bodiless", {3, 4});
    harness.Step(1);
    ASSERT_EQ(Bottom(ghost)->rb2d(), nullptr);
    harness.log().Clear();
    Bottom(ghost)->connect(Top(master));
    EXPECT_FALSE(Bottom(ghost)->IsConnected());
    EXPECT_FALSE(Top(master)->IsConnected());
    EXPECT_EQ(Top(master)->ConnectedHingeJoint(), nullptr);
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0) << "nothing is reported";
}

TEST_F(PeltoJoinTest, PointsTouchingInTheStepJoinAfterIt) {
    PeltoCharacter* master = Spawn("Stick", {0, 0}, State::Master);
    PeltoCharacter* c = Spawn("Stick", {0.1f, 3});
    harness.Step(1);
    c->myRb2d()->set_velocity({0, -3});
    // Here real contact makes the join instead of a direct call. Falling at 3 units a second, the
    // character can cover up to 3 units in these 60 steps, more than the distance between the two
    // centres leaves to close.
    harness.StepUntil([&] { return c->state() != State::Free; }, 60);
    EXPECT_EQ(c->state(), State::SingleConnection);
    EXPECT_EQ(Bottom(c)->Connected(), master);
    EXPECT_EQ(manager->Characters().size(), 2u);
    ExpectTwoSided();
}

TEST_F(PeltoJoinTest, OrnamentsDropOffWhereTheyAreAndCountOnGameTime) {
    PeltoCharacter* master = Spawn("Stick", {0, 0}, State::Master);
    PeltoCharacter* c = Spawn("Hatted", {3, 2});
    harness.Step(1);
    ASSERT_EQ(c->state(), State::Free);
    ASSERT_EQ(c->becameOrnaments().size(), 2u);
    // Both ornaments destroy themselves during the test, so they are held by references that
    // become empty instead of dangling.
    engine::Ref<PeltoCharacterOrnament> hat(c->becameOrnaments()[0].get());
    engine::Ref<PeltoCharacterOrnament> cap(c->becameOrnaments()[1].get());
    // The pose is noted before the join. Detaching clears the parent, and the ornament would jump
    // if its world position and rotation were not kept.
    const engine::Vector3 where = hat->transform().position();
    const float turned = hat->transform().rotation();
    Bottom(c)->connect(Top(master));
    ASSERT_EQ(c->state(), State::SingleConnection);
    EXPECT_EQ(hat->transform().parent(), nullptr);
    EXPECT_NEAR(hat->transform().position().x, where.x, 1e-5f);
    EXPECT_NEAR(hat->transform().position().y, where.y, 1e-5f);
    EXPECT_NEAR(hat->transform().rotation(), turned, 1e-3f);
    EXPECT_EQ(hat->counter()->Counter(), 1) << "the first count comes at once";
    // With a limit of 1 the count made inside connect() is already the last. The request is there
    // at once, but the ornament can still be read until the step ends.
    EXPECT_TRUE(hat->IsDestroyRequested() || hat->sceneObject()->IsDestroyRequested());
    harness.Step(1);
    EXPECT_FALSE(hat) << "a limit of 1 goes at the end of that frame";
    // A limit of 3: counts at 0, 0.5 and 1 s of game time.
    ASSERT_TRUE(cap);
    // Together with the step above these are 58 steps, or 0.97 s, so the counts at 0 and 0.5 s
    // have come. Five more make 1.05 s, past the third count at 1 s.
    harness.Step(57);  // 0.97 s after the drop
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->counter()->Counter(), 2);
    harness.Step(5);
    EXPECT_FALSE(cap);
}

TEST_F(PeltoJoinTest, KnockingOffNeedsItsFlagAndClearsBothSides) {
    std::vector<PeltoCharacter*> chain = StandingChain(3);
    MVRuntimeData::set_CanDisconnectCharacters(false);
    chain[1]->Disconnect();
    EXPECT_TRUE(Top(chain[1])->IsConnected());
    MVRuntimeData::set_CanDisconnectCharacters(true);
    // Four records have to go: both points of the middle character and the facing point of each
    // neighbour. The neighbours come out of the links, so the list of connected characters is
    // empty even though the state still says DoubleConnection.
    chain[1]->Disconnect();
    EXPECT_FALSE(Top(chain[1])->IsConnected());
    EXPECT_FALSE(Bottom(chain[1])->IsConnected());
    EXPECT_FALSE(Top(chain[0])->IsConnected());
    EXPECT_FALSE(Bottom(chain[2])->IsConnected());
    EXPECT_EQ(chain[1]->state(), State::DoubleConnection) << "the state stays";
    ExpectTwoSided();
    EXPECT_TRUE(chain[1]->GetConnectedPeltoCharacters().empty());
}

}  // namespace
}  // namespace morvella::chain_test
