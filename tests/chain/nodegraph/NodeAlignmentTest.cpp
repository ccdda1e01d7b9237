// The line alignment: which bodies a pass pushes, how hard with the default curves, and when
// it runs. Impulse mode makes each push readable at once as a change of velocity.

#include <gtest/gtest.h>

#include <memory>

#include "NodeGraphTestKit.h"
#include "chain/nodegraph/MVRigidbodyNodeAlignment.h"
#include "chain/nodegraph/MVRigidbodyNodeSingleLink.h"
#include "engine/input/KeyCode.h"

namespace morvella::nodegraph_test {
namespace {

using engine::Vector2;

// Each test builds a chain of nodes, lets the alignment push it and reads the result from the
// velocities of the ragdolls' bodies. SetUp turns automatic runs off, so a push comes either from
// a direct AdjustLine call or from a harness step whose conditions the test has set. Bodies must
// be at rest before the call that is measured, because Moving cannot tell a new push from older
// motion; Pair ends with Rest for this reason.
class NodeAlignmentTest : public NodeGraphTest {
protected:
    void SetUp() override {
        NodeGraphTest::SetUp();
        impulses = std::make_shared<MVRigidbodyNodeAlignmentSettings>();
        engine::ReadContext context("test");
        // Only the force mode is overridden; the curves stay at their defaults, which the curve
        // test depends on.
        engine::ReadFields(nlohmann::json{{"_forceMode", 1}}, *impulses, context);
        alignment = engine::SceneObject::Create("Alignment")->AddComponent<MVRigidbodyNodeAlignment>();
        alignment->set_settings(impulses);
        // Left on, it would let ordinary harness steps push the line and mix with the pushes a
        // test asks for.
        alignment->set_autoAdjust(false);
    }

    /// X's left foot joined to Y's right hand.
    void Pair() {
        x = Spawn({0, 0}, 1, "X");
        y = Spawn({3, 0}, 2, "Y");
        harness.Step(1);
        MVConnectionSolver::Connect(x.Socket("FootL"), x.mod, y.Socket("HandR"), y.mod);
        // The join is checked after a further step, not straight after the Connect call.
        harness.Step(1);
        ExpectJoined(x.Socket("FootL"), y.Socket("HandR"));
        Rest();
    }
    void Rest() {
        // The null test below lets Rest run while one of the two ragdolls has not been spawned.
        for (Ragdoll* r : {&x, &y})
            if (r->object)
                for (auto* body : r->object->GetComponentsInChildren<engine::Rigidbody>()) {
                    body->set_velocity({0, 0});
                    body->set_angularVelocity(0);
                }
    }
    // Bodies come out with x before y, and within a ragdoll in the order of
    // GetComponentsInChildren; the indexed checks rely on this. Both ragdolls must be spawned,
    // since object is used without a null test. A body that only spins is not counted.
    std::vector<engine::Rigidbody*> Moving() const {
        std::vector<engine::Rigidbody*> moving;
        for (const Ragdoll* r : {&x, &y})
            for (auto* body : r->object->GetComponentsInChildren<engine::Rigidbody>())
                if (body->velocity().magnitude() > 1e-6f) moving.push_back(body);
        return moving;
    }

    /// A static test node at the origin whose one end holds X's left hand, 2 up the line; Y far off.
    MVConnectionNodeTest* StartLine() {
        x = Spawn({0, 0}, 1, "X");
        // Y takes no part in the line, but Moving reads both ragdolls, so it has to exist.
        y = Spawn({40, 0}, 2, "Y");
        auto tpl = std::make_shared<engine::Template>(nlohmann::json::parse(R"({
          "name": "Start",
          "components": [{"type": "Rigidbody", "_bodyType": 2}, {"type": "MVConnectionNodeTest", "_mainBody": "Start"}]})"));
        auto* start = engine::Instantiate(tpl, {0, 0, 0}, 0)->GetComponent<MVConnectionNodeTest>();
        harness.Step(1);
        start->ConnectNode(x.Socket("HandL"), x.mod, 2);
        return start;
    }

    std::shared_ptr<MVRigidbodyNodeAlignmentSettings> impulses;
    MVRigidbodyNodeAlignment* alignment = nullptr;
    Ragdoll x, y;
};

TEST_F(NodeAlignmentTest, TwoRagdollsJoinedOnceGetThreePushes) {
    Pair();
    alignment->AdjustLine(x.branch, impulses.get());
    const auto moving = Moving();
    // The start's own body gets no push. The three pushed bodies stand in hierarchy order, not
    // walk order: Y's main body comes before its hand, although the walk reaches the hand first.
    ASSERT_EQ(moving.size(), 3u);
    EXPECT_EQ(moving[0], x.Socket("FootL")->GetMainBody());
    EXPECT_EQ(moving[1], y.go->GetMainRigidbody());
    EXPECT_EQ(moving[2], y.Socket("HandR")->GetMainBody());

    alignment->SetStartingNode(x.branch);
    alignment->RebuildLink();
    ASSERT_TRUE(alignment->list().has_value());
    const auto& list = *alignment->list();
    // The list includes the start, so it holds one node more than there were pushes: 4 against 3.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].get(), x.branch);
    EXPECT_EQ(list[1].get(), x.Socket("FootL"));
    EXPECT_EQ(list[2].get(), y.Socket("HandR"));
    EXPECT_EQ(list[3].get(), y.branch);
}

TEST_F(NodeAlignmentTest, NothingIsPushedWithoutAStartSettingsFirstStepOrDepth) {
    Pair();
    Ragdoll z = Spawn({8, 0}, 3, "Z");
    alignment->AdjustLine(nullptr, impulses.get());
    alignment->AdjustLine(x.branch, nullptr);
    alignment->AdjustLine(z.branch, impulses.get());  // free: no first step
    EXPECT_TRUE(Moving().empty());
    engine::ReadContext context("test");
    // This case comes after the others because a depth of zero stops every later push and would
    // hide what they check.
    engine::ReadFields(nlohmann::json{{"_maxDepth", 0}}, *alignment, context);
    alignment->AdjustLine(x.branch, impulses.get());
    EXPECT_TRUE(Moving().empty());
    alignment->SetStartingNode(z.branch);
    alignment->RebuildLink();
    // An empty list differs from no list: with no first step and no depth, RebuildLink still sets
    // the optional but puts nothing in it, not even the start.
    EXPECT_TRUE(alignment->list().has_value());
    EXPECT_TRUE(alignment->list()->empty());
}

TEST_F(NodeAlignmentTest, WithAutoAdjustOffOnlyStepsWithSpaceHeldPush) {
    alignment->SetStartingNode(StartLine());
    harness.Step(3);
    EXPECT_TRUE(Moving().empty());
    harness.Key(engine::KeyCode::Space, true);
    harness.Step(1);
    EXPECT_FALSE(Moving().empty());
    harness.Key(engine::KeyCode::Space, false);
    harness.Step(1);
    // Clears the speed left by the held push, so that the two steps below are judged from rest.
    Rest();
    harness.Step(2);
    EXPECT_TRUE(Moving().empty()) << "released: no push";
    // Space is still up, so the next push comes from autoAdjust alone.
    alignment->set_autoAdjust(true);
    harness.Step(1);
    EXPECT_FALSE(Moving().empty());
}

TEST_F(NodeAlignmentTest, TheDefaultCurvesPushOnlyWhatLiesOffTheLine) {
    MVConnectionNodeTest* start = StartLine();
    MVRigidbodyNodeSocket* s = x.Socket("HandL");
    struct Row {
        const char* name;
        Vector2 at;
        float minLength, maxLength;
    };
    // The start is at the origin and the hand's place is (0, 2). At (0, 5) the hand is 3 too far
    // out yet gets no push, while at (0, -3), on the opposite side of the start, the push must lie
    // between 2 and 4.
    const Row rows[] = {
        {"on its place, at rest", {0, 2}, 0, 0},
        {"along the line beyond it (a = 1)", {0, 5}, 0, 0},
        {"on the far side (a = -1)", {0, -3}, 2, 4},
    };
    engine::Rigidbody* body = s->GetMainBody();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Position and both velocities are set anew, so no row inherits the push of the one
        // before.
        body->set_position(row.at);
        body->set_velocity({0, 0});
        body->set_angularVelocity(0);
        alignment->AdjustLine(start, impulses.get());
        // An impulse changes velocity by its size divided by the mass, so speed times mass gives
        // back the strength of the push whatever the body weighs.
        const float length = body->velocity().magnitude() * body->mass();
        EXPECT_GE(length, row.minLength - 1e-4f);
        EXPECT_LE(length, row.maxLength + 1e-4f);
    }
}

}  // namespace
}  // namespace morvella::nodegraph_test
