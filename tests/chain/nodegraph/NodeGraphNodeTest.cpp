// Nodes, sockets, branches and modules: join records, walks, searches, order numbers and
// the operations a kind does not support.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "NodeGraphTestKit.h"
#include "chain/nodegraph/MVConnectionConstraint.h"
#include "chain/nodegraph/MVRigidbodyNodeSingleLink.h"
#include "chain/nodegraph/NodeGraphNotImplemented.h"

namespace morvella::nodegraph_test {
namespace {

using engine::Vector3;

// Most tests spawn ragdolls, join their sockets and then ask nodes and modules what they recorded.
// Joins and cuts requested through the solver are read after a harness step, while calls made
// directly on a link take effect at once. A walk keeps no state in the nodes: the caller carries
// the previous and the current node along and passes the previous one to each step.
class NodeGraphNodeTest : public NodeGraphTest {};

TEST_F(NodeGraphNodeTest, AWalkRunsSocketPartnerSocketPartnerBranchThenEnds) {
    Ragdoll x = Spawn({0, 0}, 1, "X");
    Ragdoll y = Spawn({0, -2.4f}, 2, "Y");
    harness.Step(1);
    MVConnectionSolver::Connect(x.Socket("FootL"), x.mod, y.Socket("HandR"), y.mod);
    harness.Step(1);
    ExpectJoined(x.Socket("FootL"), y.Socket("HandR"));

    MVRigidbodyNode* node = nullptr;
    float rest = -1;
    // The first step has its own call because there is no previous node to tell the branch which
    // way to go.
    ASSERT_TRUE(x.branch->GetNextNodeForFirst(node, rest));
    EXPECT_EQ(node, x.Socket("FootL"));
    EXPECT_FLOAT_EQ(rest, 0.85f) << "the branch length of the foot";
    struct Step {
        MVRigidbodyNode* expected;
        float rest;
    };
    MVRigidbodyNode* prev = x.branch;
    MVRigidbodyNode* at = node;
    // From FootL, reached from X's branch, the walk goes to HandR at 0.3 and from there to Y's
    // branch at 0.65. prev and at must move on together, since a step picks its direction by the
    // node it came from.
    for (Step s : {Step{y.Socket("HandR"), 0.3f}, Step{y.branch, 0.65f}}) {
        MVRigidbodyNode* next = nullptr;
        ASSERT_TRUE(at->GetNextNode(prev, next, rest));
        EXPECT_EQ(next, s.expected) << "not the relay: a joined socket records its partner";
        EXPECT_FLOAT_EQ(rest, s.rest);
        prev = at;
        at = next;
    }
    MVRigidbodyNode* next = nullptr;
    // After the loop, at is Y's branch and prev is HandR, its one joined socket, so the only way
    // on would be back.
    EXPECT_FALSE(at->GetNextNode(prev, next, rest)) << "Y's branch has no other joined socket";

    // A socket's steps: from its partner to its branch, with no prev to its partner.
    MVRigidbodyNodeSocket* s = y.Socket("HandR");
    ASSERT_TRUE(s->GetNextNode(x.Socket("FootL"), next, rest));
    EXPECT_EQ(next, y.branch);
    EXPECT_FLOAT_EQ(rest, 0.65f);
    // The same join measured 0.3 when crossed from FootL and measures 0.25 from HandR: the rest
    // length depends on the side that is asked.
    ASSERT_TRUE(s->GetNextNode(nullptr, next, rest));
    EXPECT_EQ(next, x.Socket("FootL"));
    EXPECT_FLOAT_EQ(rest, 0.25f) << "its own rest length";

    // Records and states across the pair.
    EXPECT_EQ(x.mod->GetConnectionStateWith(y.mod), &x.Socket("FootL")->connection());
    // X's only join leads to Y, so leaving Y out leaves no record.
    EXPECT_EQ(x.mod->GetConnectionStateWithout(y.mod), nullptr);
    // The two arguments are an inclusive range. Both modules have one join, so 1 to 1 matches and
    // 2 to 3 does not.
    EXPECT_EQ(x.mod->GetConnectionStateWithConnectionCount(1, 1)->node.get(), y.Socket("HandR"));
    EXPECT_EQ(x.mod->GetConnectionStateWithConnectionCount(2, 3), nullptr);
    // FootL is the only joined socket of X and therefore the only candidate under ConnectingOnly.
    EXPECT_EQ(x.mod->FindNearestNode({0, 0, 0}, SelectingOption::ConnectingOnly), x.Socket("FootL"));
}

TEST_F(NodeGraphNodeTest, AFreeBranchAndItsSockets) {
    Ragdoll x = Spawn({0, 0}, 1);
    harness.Step(1);
    MVRigidbodyNode* node = nullptr;
    float rest = 0;
    EXPECT_FALSE(x.branch->GetNextNodeForFirst(node, rest));
    EXPECT_EQ(x.branch->GetConnectionCount(), 0);
    EXPECT_EQ(x.branch->GetConnectionStateWith(x.mod), nullptr);
    EXPECT_EQ(x.branch->GetConnectionStateWithout(x.mod), nullptr);
    EXPECT_EQ(x.branch->GetNearestNode({1, 1, 0}, SelectingOption::ConnectingOnly), nullptr);
    MVRigidbodyNodeSocket* hand = x.Socket("HandL");
    // The branch answered null to the same question, but a socket returns a record even when
    // nothing is joined. A caller has to look at the record's node, not only at the pointer.
    EXPECT_EQ(hand->GetConnectionStateWithout(x.mod), &hand->connection())
        << "a free socket answers its empty record";
    EXPECT_EQ(hand->connection().node.get(), nullptr);
    Ragdoll other = Spawn({5, 0}, 2);
    // 1.0 is the fallback for a socket that is not one of the branch's own; FootR below is its own
    // and gives its real length.
    EXPECT_FLOAT_EQ(x.branch->GetRestLength(other.Socket("HandL")), 1.0f) << "a foreign socket";
    EXPECT_FLOAT_EQ(x.branch->GetRestLength(x.Socket("FootR")), 0.85f);
    EXPECT_FALSE(x.mod->IsReachedMaxConnectionCount());
}

TEST_F(NodeGraphNodeTest, TheNearestSocketScoresByTheAbsoluteDotProduct) {
    Ragdoll x = Spawn({0, 0}, 1);
    harness.Step(1);
    // Tips: hands at (∓0.8, 0.3), feet at (∓0.17, -1.1).
    struct Row {
        const char* name;
        Vector3 query;
        const char* expected;
    };
    // The score is the absolute dot product of query and tip, and the least score wins. For (1, 0,
    // 0) the hands score 0.8 and the feet 0.17, so FootL wins. For (0, -10, 0) the hands score 3
    // and the feet 11, so HandL wins although the feet are nearer to that point. On a tie only a
    // strictly lower score replaces the earlier socket, and an infinite score is never low enough
    // to be taken.
    const Row rows[] = {
        {"the origin scores all 0: the first wins", {0, 0, 0}, "HandL"},
        {"equal scores: the earlier wins", {0, 1, 0}, "HandL"},
        {"along x the feet score least, the left first", {1, 0, 0}, "FootL"},
        {"a dot product, not a distance", {0, -10, 0}, "HandL"},
        {"scores beyond the largest float admit none",
         {std::numeric_limits<float>::infinity(), 0, 0},
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Nothing is joined in this test, so the option leaves every socket in the running.
        MVRigidbodyNodeSocket* found = x.branch->GetNearestNode(row.query, SelectingOption::NotConnecingOnly);
        EXPECT_EQ(found, row.expected ? x.Socket(row.expected) : nullptr);
    }
}

TEST_F(NodeGraphNodeTest, OrdersRiseOnAJoinAndOnlyTheLastCutRestoresThem) {
    // The number passed to Spawn is the order each ragdoll starts with: 1 for X, 3 for Y and 2 for
    // Z.
    Ragdoll x = Spawn({0, 0}, 1, "X");
    Ragdoll y = Spawn({0, -2.4f}, 3, "Y");
    Ragdoll z = Spawn({0, 2.4f}, 2, "Z");
    harness.Step(1);
    MVConnectionSolver::Connect(x.Socket("FootL"), x.mod, y.Socket("HandL"), y.mod);
    MVConnectionSolver::Connect(x.Socket("HandR"), x.mod, z.Socket("FootR"), z.mod);
    // One step settles both joins. All three then share the highest order, 3, including Z, which
    // is joined to X alone.
    harness.Step(1);
    EXPECT_EQ(x.mod->currentOrderInConnection(), 3);
    EXPECT_EQ(y.mod->currentOrderInConnection(), 3);
    EXPECT_EQ(z.mod->currentOrderInConnection(), 3);
    EXPECT_TRUE(x.mod->IsReachedMaxConnectionCount()) << "2 of 2";
    MVConnectionSolver::RequestDisconnection(z.mod, x.mod, nullptr);
    harness.Step(1);
    // X was the middle: cut from both, Y and Z joined.
    EXPECT_EQ(x.mod->currentOrderInConnection(), 1);
    // Z keeps 3 instead of returning to its own 2, because it is now joined to Y.
    EXPECT_EQ(z.mod->currentOrderInConnection(), 3);
    // Y lost X and gained Z, so its count is 1 again.
    EXPECT_EQ(y.mod->GetConnectionCount(), 1);

    y.mod->Disconnect(z.mod);
    EXPECT_EQ(y.mod->currentOrderInConnection(), 3) << "a join remains";
}

TEST_F(NodeGraphNodeTest, TheTypeConstraint) {
    using C = ConnectionConstraint;
    struct Row {
        C constraint;
        NodeType a, b;
        bool passes;
    };
    // Same needs equal types, Other needs different ones and Free takes this mixed pair. The 7
    // lies outside the enum: an unknown constraint passes nothing, not even two equal types.
    const Row rows[] = {
        {C::Same, NodeType::A, NodeType::A, true},  {C::Same, NodeType::A, NodeType::B, false},
        {C::Other, NodeType::A, NodeType::B, true}, {C::Other, NodeType::B, NodeType::B, false},
        {C::Free, NodeType::A, NodeType::B, true},  {static_cast<C>(7), NodeType::A, NodeType::A, false}};
    for (const Row& row : rows)
        EXPECT_EQ(MVConnectionSolver::CheckConstraint(row.constraint, row.a, row.b), row.passes)
            << static_cast<int>(row.constraint) << " " << static_cast<int>(row.a) << static_cast<int>(row.b);
    Ragdoll x = Spawn({0, 0}, 1);
    // Constraint and types now come from the nodes themselves. A hand refuses another hand and
    // takes a foot, and both sockets may belong to the same ragdoll, as this check does not look
    // at ownership.
    EXPECT_FALSE(MVConnectionSolver::CheckIfCanConnectWithConstraint(x.Socket("HandL"), x.Socket("HandR")));
    EXPECT_TRUE(MVConnectionSolver::CheckIfCanConnectWithConstraint(x.Socket("HandL"), x.Socket("FootR")));
    EXPECT_TRUE(MVConnectionSolver::CheckIfCanConnectWithConstraint(x.Socket("HandL"), x.branch))
        << "the branch ignores constraints";
}

TEST_F(NodeGraphNodeTest, ASingleLinksEndsAndSteps) {
    Ragdoll x = Spawn({0, 0}, 1);
    engine::SceneObject* o = engine::SceneObject::Create("Link");
    auto* link = o->AddComponent<MVConnectionNodeTest>();
    MVRigidbodyNode* node = nullptr;
    float rest = 0;
    // A first step exists only while exactly one end is filled: it fails with none, works with one
    // and fails again with two, when the direction would be ambiguous.
    EXPECT_FALSE(link->GetNextNodeForFirst(node, rest));
    link->ConnectNode(x.Socket("HandL"), x.mod, 0.5f);
    EXPECT_EQ(link->GetConnectionCount(), 1);
    ASSERT_TRUE(link->GetNextNodeForFirst(node, rest));
    EXPECT_EQ(node, x.Socket("HandL"));
    EXPECT_FLOAT_EQ(rest, 0.5f);
    // The call succeeds with a null node, so a caller walking over a link must test the node as
    // well as the return value.
    ASSERT_TRUE(link->GetNextNode(x.Socket("HandL"), node, rest));
    EXPECT_EQ(node, nullptr) << "the other end is empty";
    link->ConnectNode(x.Socket("FootL"), x.mod, 0.7f);
    link->ConnectNode(x.Socket("FootR"), x.mod, 0.9f);
    EXPECT_EQ(link->connectionB().node.get(), x.Socket("FootL")) << "both ends full: the third is ignored";
    EXPECT_FALSE(link->GetNextNodeForFirst(node, rest));
    // With both ends full, coming from one end leads to the other and gives that end's rest
    // length: from HandL to FootL at 0.7.
    ASSERT_TRUE(link->GetNextNode(x.Socket("HandL"), node, rest));
    EXPECT_EQ(node, x.Socket("FootL"));
    EXPECT_FLOAT_EQ(rest, 0.7f);
    // Both ends hold sockets of X, so the first match, end A, is returned, and leaving X out finds
    // nothing.
    EXPECT_EQ(link->GetConnectionStateWith(x.mod), &link->connectionA());
    EXPECT_EQ(link->GetConnectionStateWithout(x.mod), nullptr);
    // Cutting empties end A in place; the join at end B does not move up to fill it.
    link->DisconnectNode(x.Socket("HandL"));
    EXPECT_EQ(link->GetConnectionCount(), 1);
    EXPECT_EQ(link->connectionA().node.get(), nullptr);
}

TEST_F(NodeGraphNodeTest, UnsupportedOperationsRaiseTheNotImplementedFailure) {
    Ragdoll x = Spawn({0, 0}, 1);
    harness.Step(1);
    auto* relay =
        engine::Instantiate(solver->connectionNodeRelayPrefab())->GetComponent<MVRigidbodyNodeRelay>();
    engine::SceneObject* t = engine::SceneObject::Create("TestNode");
    auto* testNode = t->AddComponent<MVConnectionNodeTest>();
    auto* testModule = t->AddComponent<MVRigidbodyNodeTestModule>();
    auto* collisionObject = t->AddComponent<MVCollisionObject>();
    // Plain pointers are copied out so that the lambdas below capture them by value instead of the
    // whole Ragdoll.
    MVRigidbodyNodeBranch* branch = x.branch;
    MVRagdollGameObject* ragdoll = x.go;
    MVRigidbodyNodeRagdollModule* mod = x.mod;
    struct Row {
        const char* kind;
        const char* operation;
        std::function<void()> call;
    };
    // The null and zero arguments do no harm because these calls are expected to throw before
    // using them.
    const Row rows[] = {
        {"branch", "GetConnectionPosition", [=] { branch->GetConnectionPosition(); }},
        {"branch", "GetConnectedAnchor", [=] { branch->GetConnectedAnchor(); }},
        {"branch", "GetRestLengthBetweenMainbodyAndConnectionPosition",
         [=] { branch->GetRestLengthBetweenMainbodyAndConnectionPosition(); }},
        {"branch", "ConnectNode", [=] { branch->ConnectNode(nullptr, nullptr, 0); }},
        {"branch", "DisconnectNode", [=] { branch->DisconnectNode(nullptr); }},
        {"relay", "GetConnectionPosition", [=] { relay->GetConnectionPosition(); }},
        {"relay", "GetConnectedAnchor", [=] { relay->GetConnectedAnchor(); }},
        {"test node", "GetRestLengthBetweenMainbodyAndConnectionPosition",
         [=] { testNode->GetRestLengthBetweenMainbodyAndConnectionPosition(); }},
        {"ragdoll module", "GetMainNode", [=] { mod->GetMainNode(); }},
        {"test module", "Connect", [=] { testModule->Connect(mod); }},
        {"test module", "Disconnect", [=] { testModule->Disconnect(mod); }},
        {"common object", "GetObjectID", [=] { ragdoll->GetObjectID(); }},
        {"common object", "GetMainCollider", [=] { ragdoll->GetMainCollider(); }},
        {"collision object", "GetObjectID", [=] { collisionObject->GetObjectID(); }},
        {"collision object", "GetMainRigidbody", [=] { collisionObject->GetMainRigidbody(); }},
        {"collision object", "GetRigidbodies", [=] { collisionObject->GetRigidbodies(); }},
        {"collision object", "GetMainCollider", [=] { collisionObject->GetMainCollider(); }},
        {"collision object", "GetImageModule", [=] { collisionObject->GetImageModule(); }},
        {"collision object", "GetColliderModule", [=] { collisionObject->GetColliderModule(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " " + row.operation);
        try {
            row.call();
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no failure raised";
        } catch (const NodeGraphNotImplemented& e) {
            // The message has to name the operation, so that a failure tells which unsupported
            // call was made. Only this exception type is caught; a different one ends the test as
            // a failure.
            EXPECT_NE(std::string(e.what()).find(row.operation), std::string::npos) << e.what();
        }
    }
    // What these kinds do answer.
    EXPECT_EQ(branch->GetConnectionBody(), ragdoll->GetMainRigidbody());
    // The relay's connection body is its main body, so the length between the two, checked next,
    // is 0.
    EXPECT_EQ(relay->GetConnectionBody(), relay->GetMainBody());
    EXPECT_FLOAT_EQ(relay->GetRestLengthBetweenMainbodyAndConnectionPosition(), 0);
    EXPECT_EQ(testNode->GetConnectionPosition(), t->transform().position());
    // Even a range as wide as 0 to 9 finds nothing, as the test module offers no record.
    EXPECT_EQ(testModule->GetConnectionStateWithConnectionCount(0, 9), nullptr);
    // The test module refuses itself but accepts another module, although its Connect raises the
    // failure listed above. A positive answer is thus no promise that Connect is supported.
    EXPECT_FALSE(testModule->CheckIfCanConnect(testModule));
    EXPECT_TRUE(testModule->CheckIfCanConnect(mod));
}

}  // namespace
}  // namespace morvella::nodegraph_test
