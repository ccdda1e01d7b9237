// The connection solver: wishes become join and cut requests, solved in the frame's late
// phase through relay bodies hinged to both nodes.

#include <gtest/gtest.h>

#include <memory>

#include "NodeGraphTestKit.h"
#include "chain/nodegraph/NodeGraphNotImplemented.h"
#include "chain/nodegraph/NodeGraphState.h"
#include "engine/physics/HingeJoint.h"

namespace morvella::nodegraph_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using Purpose = MVRigidbodyNodeRequestPurpose;
using Type = MVRigidbodyNodeRequestType;

// The requests and the relay map are reached through static calls on the solver, while the
// solvedJoins and solvedCuts the tests count are the fixture's own record of the solved events.
class ConnectionSolverTest : public NodeGraphTest {
protected:
    /// Joins two sockets directly and solves the frame.
    void Join(const Ragdoll& x, const std::string& sx, const Ragdoll& y, const std::string& sy) {
        // Names the two sockets itself and so skips the choice that RequestConnection makes.
        // Connect only queues the join; the step solves it.
        MVConnectionSolver::Connect(x.Socket(sx), x.mod, y.Socket(sy), y.mod);
        harness.Step(1);
        ExpectJoined(x.Socket(sx), y.Socket(sy));
    }

    /// A–B–C: A's left hand to B's left foot, B's left hand to C's left foot; orders 1, 2, 3.
    void Chain() {
        a = Spawn({0, 0}, 1, "A");
        b = Spawn({0, -2.4f}, 2, "B");
        c = Spawn({0, -4.8f}, 3, "C");
        harness.Step(1);
        Join(a, "HandL", b, "FootL");
        Join(b, "HandL", c, "FootL");
        // Forgets the two joins made here, so a test counts just its own. The solver's
        // solvedRequests() still holds them.
        solvedJoins.clear();
    }

    Ragdoll a, b, c;
};

TEST_F(ConnectionSolverTest, TwoFreeObjectsJoinThroughARelayAtTheMidpoint) {
    Ragdoll x = Spawn({0, 0}, 1, "X");
    Ragdoll y = Spawn({0, -2.4f}, 2, "Y");
    harness.Step(1);
    // The wish is turned into a request at once, with its sockets already chosen, but nothing is
    // joined until the next step. That is why the request can be examined here.
    MVConnectionSolver::RequestConnection(x.mod, y.mod, {0, -1.2f});
    ASSERT_EQ(MVConnectionSolver::requests().size(), 1u);
    const auto& req = *MVConnectionSolver::requests()[0];
    EXPECT_EQ(req.type, Type::Connection);
    auto* s = dynamic_cast<MVRigidbodyNodeSocket*>(req.a.get());
    auto* t = dynamic_cast<MVRigidbodyNodeSocket*>(req.b.get());
    ASSERT_NE(s, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(x.mod->Contains(s));
    EXPECT_TRUE(y.mod->Contains(t));
    EXPECT_NE(s->nodeType(), t->nodeType()) << "the sockets take only the other type";

    harness.Step(1);
    EXPECT_TRUE(MVConnectionSolver::requests().empty());
    ExpectJoined(s, t);
    EXPECT_EQ(x.mod->GetConnectionCount(), 1);
    EXPECT_EQ(y.mod->GetConnectionCount(), 1);
    // Both modules take the higher of their own orders, 1 and 2.
    EXPECT_EQ(x.mod->currentOrderInConnection(), 2);
    EXPECT_EQ(y.mod->currentOrderInConnection(), 2);
    ASSERT_EQ(solvedJoins.size(), 1u);
    EXPECT_EQ(solvedJoins[0].a.get(), s);
    ASSERT_EQ(MVConnectionSolver::solvedRequests().size(), 1u);

    ASSERT_EQ(LiveRelays().size(), 1u);
    MVRigidbodyNodeRelay* relay = LiveRelays()[0];
    const Vector3 mid = (s->GetConnectionPosition() + t->GetConnectionPosition()) * 0.5f;
    EXPECT_NEAR(relay->transform().position().x, mid.x, 1e-4f);
    EXPECT_NEAR(relay->transform().position().y, mid.y, 1e-4f);
    // The relay's ends, in order: a with its module and rest length, then b.
    EXPECT_EQ(relay->connectionA().node.get(), s);
    EXPECT_EQ(relay->connectionA().mod.get(), x.mod);
    EXPECT_FLOAT_EQ(relay->connectionA().restLength, s->GetRestLengthBetweenMainbodyAndConnectionPosition());
    EXPECT_EQ(relay->connectionB().node.get(), t);
    EXPECT_EQ(s->connection().restLength, s->GetRestLengthBetweenMainbodyAndConnectionPosition());
    EXPECT_EQ(t->connection().restLength, t->GetRestLengthBetweenMainbodyAndConnectionPosition());
    EXPECT_EQ(relay->nodeA(), s);
    EXPECT_EQ(relay->nodeB(), t);
    // Both hinges sit on the relay's body and reach out to one node each. The anchors are compared
    // exactly, so auto configuration has to be off; otherwise the engine would work out the
    // connected anchor itself.
    for (auto [joint, node] : {std::pair{relay->jointA(), static_cast<MVRigidbodyNode*>(s)},
                               std::pair{relay->jointB(), static_cast<MVRigidbodyNode*>(t)}}) {
        EXPECT_EQ(joint->attachedRigidbody(), relay->GetMainBody());
        EXPECT_EQ(joint->connectedBody(), node->GetConnectionBody());
        EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
        EXPECT_EQ(joint->connectedAnchor(), node->GetConnectedAnchor());
        EXPECT_EQ(joint->anchor(), Vector2(0, 0)) << "both hinges turn about the relay's centre";
        EXPECT_FALSE(joint->enableCollision());
    }
    EXPECT_FALSE(relay->GetMainCollider()->enabled());

    // The hinges hold: pulled apart, the two tips stay together.
    x.go->GetMainRigidbody()->AddForce({0, 3}, engine::ForceMode::Impulse);
    harness.Step(30);
    EXPECT_LT(Vector3::Distance(s->GetConnectionPosition(), t->GetConnectionPosition()), 0.2f);
}

TEST_F(ConnectionSolverTest, AFreeObjectIsInsertedInOnePass) {
    Chain();
    Ragdoll d = Spawn({3, -2.4f}, 5, "D");
    harness.Step(1);
    // These refs do not keep the relays alive. They turn false when a relay is destroyed, which
    // the test uses below to tell which of the two was cut.
    const engine::Ref<MVRigidbodyNodeRelay> oldAB = MVConnectionSolver::GetNodeRelay(b.Socket("FootL"));
    const engine::Ref<MVRigidbodyNodeRelay> oldBC = MVConnectionSolver::GetNodeRelay(b.Socket("HandL"));
    ASSERT_TRUE(oldAB && oldBC);
    // B already has two joins and D has none, so D goes between B and one of its neighbours. That
    // takes three requests: one cut of an old join, then a join from D to each of the two sides.
    MVConnectionSolver::RequestConnection(b.mod, d.mod, {0, -2.4f});
    ASSERT_EQ(MVConnectionSolver::requests().size(), 3u);
    harness.Step(1);

    ASSERT_EQ(solvedCuts.size(), 1u);
    EXPECT_EQ(solvedCuts[0].purposeA, Purpose::DisconnectionToInsert);
    EXPECT_EQ(solvedCuts[0].purposeB, Purpose::DisconnectionToInsert);
    ASSERT_EQ(solvedJoins.size(), 2u);
    for (const auto& j : solvedJoins) {
        EXPECT_EQ(j.purposeA, Purpose::ConnectionToInsert);
        EXPECT_EQ(j.purposeB, Purpose::ConnectionToReconnect);
        EXPECT_EQ(j.modA.get(), d.mod);
        ExpectJoined(dynamic_cast<MVRigidbodyNodeSocket*>(j.a.get()),
                     dynamic_cast<MVRigidbodyNodeSocket*>(j.b.get()));
    }
    EXPECT_EQ(d.mod->GetConnectionCount(), 2);
    EXPECT_EQ(b.mod->GetConnectionCount(), 2);
    // Exactly one of the old relays may be gone. The test leaves open on which side of B the
    // insertion happens, so it compares the two and does not name one.
    EXPECT_NE(static_cast<bool>(oldAB), static_cast<bool>(oldBC)) << "the cut relay went with the frame";
    EXPECT_EQ(LiveRelays().size(), 3u) << "the other old relay and two new ones";
    harness.Step(1);
    EXPECT_EQ(engine::FindObjectsOfType<MVRigidbodyNodeRelay>().size(), 3u);
}

TEST_F(ConnectionSolverTest, RemovingTheMiddleRejoinsItsNeighbours) {
    Chain();
    int calls = 0;
    MVRigidbodyNode* calledNode = nullptr;
    MVRigidbodyNodeModule* calledMod = nullptr;
    // The removed module is the second argument, B. Its callback hangs on the last cut that frees
    // it, and it runs before that cut's solved event, so solvedCuts holds only the first cut at
    // this moment.
    MVConnectionSolver::RequestDisconnection(a.mod, b.mod, [&](MVRigidbodyNode* n, MVRigidbodyNodeModule* m) {
        ++calls;
        calledNode = n;
        calledMod = m;
        EXPECT_EQ(solvedCuts.size(), 1u) << "the callback runs with B's last cut, before its event";
    });
    const auto& pending = MVConnectionSolver::requests();
    // Three requests in this order: cut A from B, cut B from C, join A to C. Both cuts have to
    // come before the join, because it reuses A's hand and C's foot, which are still taken until
    // then.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0]->type, Type::Disconnection);
    EXPECT_EQ(pending[0]->purposeA, Purpose::DisconnectionToReconnect);
    EXPECT_EQ(pending[0]->purposeB, Purpose::Disconnection);
    EXPECT_EQ(pending[1]->purposeA, Purpose::Disconnection);
    EXPECT_EQ(pending[1]->purposeB, Purpose::DisconnectionToReconnect);
    // In the second cut B is side a, so its callback sits in actionA.
    EXPECT_TRUE(pending[1]->actionA);
    EXPECT_EQ(pending[2]->type, Type::Connection);
    EXPECT_EQ(pending[2]->purposeA, Purpose::ConnectionToReconnect);
    harness.Step(1);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledNode, b.Socket("HandL"));
    EXPECT_EQ(calledMod, b.mod);
    EXPECT_EQ(solvedCuts.size(), 2u);
    ASSERT_EQ(solvedJoins.size(), 1u);
    ExpectJoined(a.Socket("HandL"), c.Socket("FootL"));
    ExpectFree(b.Socket("HandL"));
    ExpectFree(b.Socket("FootL"));
    EXPECT_EQ(b.mod->GetConnectionCount(), 0);
    EXPECT_EQ(b.mod->currentOrderInConnection(), 2) << "back to its own order";
    EXPECT_EQ(LiveRelays().size(), 1u);
}

TEST_F(ConnectionSolverTest, RemovingAnEndCutsOnceAndCallsBackWithIt) {
    a = Spawn({0, 0}, 1, "A");
    b = Spawn({0, -2.4f}, 4, "B");
    harness.Step(1);
    Join(a, "HandL", b, "FootL");
    // The join raised A from its own order 1 to B's 4; the cut below has to bring it back.
    EXPECT_EQ(a.mod->currentOrderInConnection(), 4);
    std::vector<std::pair<MVRigidbodyNode*, MVRigidbodyNodeModule*>> calls;
    MVConnectionSolver::RequestDisconnection(
        a.mod, b.mod, [&](MVRigidbodyNode* n, MVRigidbodyNodeModule* m) { calls.emplace_back(n, m); });
    ASSERT_EQ(MVConnectionSolver::requests().size(), 1u);
    // In the only cut here B is side b, since Join named A's socket first, so side a has no
    // callback to run.
    EXPECT_FALSE(MVConnectionSolver::requests()[0]->actionA);
    harness.Step(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, b.Socket("FootL"));
    EXPECT_EQ(calls[0].second, b.mod);
    ASSERT_EQ(solvedCuts.size(), 1u);
    ExpectFree(a.Socket("HandL"));
    ExpectFree(b.Socket("FootL"));
    EXPECT_EQ(a.mod->currentOrderInConnection(), 1) << "the last cut restores the own order";
    EXPECT_TRUE(LiveRelays().empty());
}

TEST_F(ConnectionSolverTest, RefusedWishesQueueNothing) {
    struct Row {
        const char* name;
        int countX, countY;  // joins made beforehand
        int orderX, orderY;
        bool wishTwice;
    };
    // The counts are the joins each side has before the wish. A free object can join a free one or
    // be inserted next to a joined one, but two objects that both have joins are refused,
    // whichever of them is named first.
    const Row rows[] = {
        {"a module wished twice", 0, 0, 1, 2, true}, {"equal orders", 0, 0, 3, 3, false},
        {"counts (1, 1)", 1, 1, 1, 7, false},        {"counts (2, 1)", 2, 1, 1, 7, false},
        {"counts (2, 2)", 2, 2, 1, 7, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Ragdoll x = Spawn({0, 0}, row.orderX, "X");
        Ragdoll y = Spawn({10, 0}, row.orderY, "Y");
        std::vector<Ragdoll> partners;
        // Partners of orders 20.. so X and Y keep distinct orders.
        auto partner = [&](const Ragdoll& r, const std::string& socket, int order) {
            // Partners stand below their owner, each one lower than the last. Their orders 20, 21,
            // 30 and 31 keep the orders of X and Y apart after joining, so a refusal comes from
            // the counts and not from equal orders.
            Ragdoll p = Spawn(
                {r.object->transform().position().x, -5.0f - static_cast<float>(partners.size())}, order);
            harness.Step(1);
            Join(r, socket, p, "FootL");
            partners.push_back(p);
        };
        if (row.countX > 0) partner(x, "HandL", 20);
        if (row.countX > 1) partner(x, "HandR", 21);
        if (row.countY > 0) partner(y, "HandL", 30);
        if (row.countY > 1) partner(y, "HandR", 31);
        harness.Step(1);
        if (row.wishTwice) {
            Ragdoll z = Spawn({20, 0}, 9, "Z");
            MVConnectionSolver::RequestConnection(x.mod, y.mod, {5, 0});
            ASSERT_EQ(MVConnectionSolver::requests().size(), 1u);
            // X and Y are both in the queued request, so a wish that names either of them again is
            // refused, on whichever side it stands, even though Z is free.
            MVConnectionSolver::RequestConnection(x.mod, z.mod, {5, 0});
            MVConnectionSolver::RequestConnection(z.mod, y.mod, {5, 0});
            EXPECT_EQ(MVConnectionSolver::requests().size(), 1u);
            engine::DestroyImmediate(z.object);
        } else {
            MVConnectionSolver::RequestConnection(x.mod, y.mod, {5, 0});
            MVConnectionSolver::RequestConnection(y.mod, x.mod, {5, 0});
            EXPECT_TRUE(MVConnectionSolver::requests().empty());
        }
        harness.Step(1);
        // The relays go along with the objects, so the next row starts without joins left over
        // from this one.
        for (auto* r : LiveRelays()) engine::DestroyImmediate(r->sceneObject());
        for (auto& p : partners) engine::DestroyImmediate(p.object);
        engine::DestroyImmediate(x.object);
        engine::DestroyImmediate(y.object);
        harness.Step(1);
    }
}

TEST_F(ConnectionSolverTest, ACutOfAPairNoLongerJoinedIsDropped) {
    a = Spawn({0, 0}, 1, "A");
    b = Spawn({0, -2.4f}, 4, "B");
    harness.Step(1);
    Join(a, "HandL", b, "FootL");
    MVConnectionSolver::RequestDisconnection(a.mod, b.mod, nullptr);
    // Copied by value, because the queue is emptied when the frame is solved and the listener
    // needs the request after that cut.
    const MVRigidbodyNodeRequest cut = *MVConnectionSolver::requests()[0];
    // A second cut of the same pair later in the same pass.
    MVConnectionSolver::AddDisconnectionRequestSolvedListener(
        [this, cut](const MVRigidbodyNodeRequest&) { EXPECT_FALSE(solver->SolveDisconnectionRequest(cut)); });
    harness.Step(1);
    EXPECT_EQ(solvedCuts.size(), 1u);
    EXPECT_EQ(MVConnectionSolver::solvedRequests().size(), 2u) << "the join and the one cut";
}

TEST_F(ConnectionSolverTest, RequestsAppendedWhileSolvingAreSolvedInThePass) {
    a = Spawn({0, 0}, 1, "A");
    b = Spawn({0, -2.4f}, 2, "B");
    c = Spawn({0, -4.8f}, 3, "C");
    harness.Step(1);
    MVConnectionSolver::AddConnectionRequestSolvedListener([this](const MVRigidbodyNodeRequest& r) {
        // Lets only the join of A queue the next one. The B to C join raises the same event with B
        // as modA and must not queue itself again.
        if (r.modA.get() == a.mod)
            MVConnectionSolver::Connect(b.Socket("HandL"), b.mod, c.Socket("FootL"), c.mod);
    });
    MVConnectionSolver::Connect(a.Socket("HandL"), a.mod, b.Socket("FootL"), b.mod);
    harness.Step(1);
    EXPECT_EQ(solvedJoins.size(), 2u);
    EXPECT_TRUE(MVConnectionSolver::requests().empty());
    ExpectJoined(b.Socket("HandL"), c.Socket("FootL"));
}

// The mends: checks before anything is made, nothing left behind, weak records.

TEST_F(ConnectionSolverTest, InsertRefusesAnObjectWithoutAFreeNodeForTheFarSide) {
    Chain();
    Ragdoll d = Spawn({3, -2.4f}, 5, "D");
    // D's hands turn type B: no D node can take B's partner foot.
    for (const char* hand : {"HandL", "HandR"}) {
        engine::ReadContext context("test");
        engine::ReadFields(nlohmann::json{{"_nodeType", 1}}, *d.Socket(hand), context);
    }
    harness.Step(1);
    // Insertion needs two fitting nodes on D, one for each side of the gap. The wish has to be
    // refused as a whole before anything is queued, since a cut without its two joins would leave
    // the chain broken.
    MVConnectionSolver::RequestConnection(b.mod, d.mod, {0, -2.4f});
    EXPECT_TRUE(MVConnectionSolver::requests().empty());
    harness.Step(1);
    EXPECT_TRUE(solvedCuts.empty());
    ExpectJoined(a.Socket("HandL"), b.Socket("FootL"));
}

TEST_F(ConnectionSolverTest, AJoinThatCannotBeMadeLeavesNothingBehind) {
    // afterQueueing says when the obstacle appears. The occupied socket is there before Connect;
    // the missing template and the destroyed node come between queueing and solving, so the solver
    // has to check again when it solves.
    struct Row {
        const char* name;
        std::function<void(Ragdoll&, Ragdoll&)> setUp;
        bool afterQueueing;
    };
    const Row rows[] = {
        {"an occupied socket",
         [this](Ragdoll& x, Ragdoll&) {
             Ragdoll p = Spawn({-4, 0}, 9, "P");
             harness.Step(1);
             Join(x, "HandL", p, "FootL");
         },
         false},
        {"no relay template", [this](Ragdoll&, Ragdoll&) { solver->set_connectionNodeRelayPrefab(nullptr); },
         true},
        {"a node gone", [](Ragdoll&, Ragdoll& y) { engine::DestroyImmediate(y.Socket("FootL")); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Ragdoll x = Spawn({0, 0}, 1, "X");
        Ragdoll y = Spawn({0, -2.4f}, 2, "Y");
        MVRigidbodyNodeSocket* s = x.Socket("HandL");
        MVRigidbodyNodeSocket* t = y.Socket("FootL");
        harness.Step(1);
        if (!row.afterQueueing) row.setUp(x, y);
        MVConnectionSolver::Connect(s, x.mod, t, y.mod);
        if (row.afterQueueing) row.setUp(x, y);
        // Counted after the setup, because the occupied socket row makes a join and a relay of its
        // own. From here on neither number may grow.
        const size_t relaysBefore = LiveRelays().size();
        const size_t joinsBefore = solvedJoins.size();
        harness.Step(1);
        EXPECT_EQ(solvedJoins.size(), joinsBefore);
        EXPECT_EQ(LiveRelays().size(), relaysBefore);
        EXPECT_EQ(y.mod->GetConnectionCount(), 0);
        EXPECT_EQ(y.mod->currentOrderInConnection(), 2);
        // Puts the relay template back for the next row, since one row takes it away and the
        // solver is shared by all of them.
        solver->set_connectionNodeRelayPrefab(
            engine::Assets::Get<engine::Template>("templates/nodegraph/Relay"));
    }
}

TEST_F(ConnectionSolverTest, ANotImplementedPartnerIsNotSolvedAndThePassGoesOn) {
    harness.ExpectErrors("is not implemented");
    // A test node and module on a body: the module's Connect is not implemented.
    auto testNode = std::make_shared<engine::Template>(nlohmann::json::parse(R"({
      "name": "Probe",
      "components": [
        {"type": "Rigidbody"}, {"type": "CircleCollider", "_radius": 0.2},
        {"type": "MVConnectionNodeTest", "_mainBody": "Probe", "_mainCollider": "Probe", "_module": "Probe"},
        {"type": "MVRigidbodyNodeTestModule", "_orderInConnection": 8, "_node": "Probe"}
      ]})"));
    Ragdoll x = Spawn({0, 0}, 1, "X");
    Ragdoll y = Spawn({0, -2.4f}, 2, "Y");
    Ragdoll z = Spawn({5, 0}, 3, "Z");
    engine::SceneObject* probe = engine::Instantiate(testNode, {0, 3, 0}, 0);
    auto* node = probe->GetComponent<MVConnectionNodeTest>();
    auto* mod = probe->GetComponent<MVRigidbodyNodeTestModule>();
    ASSERT_EQ(mod->GetMainNode(), node);
    harness.Step(1);
    // The two joins that cannot be made come first, so the third one proves that the pass goes on
    // after an error. The first also uses Y's left foot, which it must leave free for the third.
    MVConnectionSolver::Connect(x.branch, x.mod, y.Socket("FootL"),
                                y.mod);                                // a branch has no connection position
    MVConnectionSolver::Connect(node, mod, z.Socket("FootR"), z.mod);  // the test module cannot join
    MVConnectionSolver::Connect(x.Socket("HandL"), x.mod, y.Socket("FootL"), y.mod);
    harness.Step(1);
    EXPECT_EQ(harness.log().Count("is not implemented"), 2);
    ASSERT_EQ(solvedJoins.size(), 1u);
    ExpectJoined(x.Socket("HandL"), y.Socket("FootL"));
    EXPECT_TRUE(MVConnectionSolver::requests().empty());
    EXPECT_EQ(LiveRelays().size(), 1u);
    // The failed join must leave no trace on the side that could have joined: Z's foot is free and
    // its order is still 3, not the probe's 8.
    ExpectFree(z.Socket("FootR"));
    EXPECT_EQ(z.mod->currentOrderInConnection(), 3);
    EXPECT_EQ(node->GetConnectionCount(), 0);
    EXPECT_TRUE(node->GetMainCollider()->enabled());
}

TEST_F(ConnectionSolverTest, SolvedRequestsKeepOnlyTheLatestAndWeakNodes) {
    a = Spawn({0, 0}, 1, "A");
    b = Spawn({0, -2.4f}, 2, "B");
    harness.Step(1);
    // A round leaves two records, a join and a cut, so this many rounds overfill the list by at
    // least five. If 10 were kept, 8 rounds would make 16 records.
    const size_t rounds = NodeGraphState::kSolvedRequestsKept / 2 + 3;
    for (size_t i = 0; i < rounds; ++i) {
        MVConnectionSolver::Connect(a.Socket("HandL"), a.mod, b.Socket("FootL"), b.mod);
        harness.Step(1);
        MVConnectionSolver::RequestDisconnection(a.mod, b.mod, nullptr);
        harness.Step(1);
    }
    const auto& solved = MVConnectionSolver::solvedRequests();
    EXPECT_EQ(solved.size(), NodeGraphState::kSolvedRequestsKept);
    EXPECT_EQ(solved.back()->type, Type::Disconnection);
    engine::DestroyImmediate(b.object);
    EXPECT_EQ(solved.back()->b.get(), nullptr) << "a record does not keep its node alive";
    // With B gone its module reads as null in the record, and a lookup for A's module and null
    // finds it. The cast gives the null the module type.
    EXPECT_TRUE(MVConnectionSolver::ContainsRequestAll(a.mod, static_cast<MVRigidbodyNodeModule*>(nullptr)));
}

TEST_F(ConnectionSolverTest, TheRelayMapForgetsADeadRelayAndTakesANewOne) {
    a = Spawn({0, 0}, 1, "A");
    b = Spawn({0, -2.4f}, 2, "B");
    harness.Step(1);
    Join(a, "HandL", b, "FootL");
    MVRigidbodyNodeRelay* first = MVConnectionSolver::GetNodeRelay(a.Socket("HandL"));
    MVRigidbodyNodeRelay* other =
        engine::Instantiate(solver->connectionNodeRelayPrefab())->GetComponent<MVRigidbodyNodeRelay>();
    // Offered while the first relay is alive, so it is turned away and not kept in reserve: once
    // the first is destroyed, the lookup gives null until `other` is added again.
    MVConnectionSolver::AddNodeRelayMap(a.Socket("HandL"), other);
    EXPECT_EQ(MVConnectionSolver::GetNodeRelay(a.Socket("HandL")), first) << "the first live entry wins";
    engine::DestroyImmediate(first->sceneObject());
    EXPECT_EQ(MVConnectionSolver::GetNodeRelay(a.Socket("HandL")), nullptr);
    MVConnectionSolver::AddNodeRelayMap(a.Socket("HandL"), other);
    EXPECT_EQ(MVConnectionSolver::GetNodeRelay(a.Socket("HandL")), other);
}

TEST_F(ConnectionSolverTest, ASolverWakingEmptiesBothListsButNotTheRelayMap) {
    a = Spawn({0, 0}, 1, "A");
    b = Spawn({0, -2.4f}, 2, "B");
    harness.Step(1);
    MVConnectionSolver::Connect(a.Socket("HandL"), a.mod, b.Socket("FootL"), b.mod);
    harness.Step(1);
    MVConnectionSolver::RequestDisconnection(a.mod, b.mod, nullptr);
    // The second solver wakes as it is added, with no step in between, while one join is on record
    // and one cut is waiting. The lists are shared by all solvers, so both are emptied and the
    // waiting cut is dropped.
    engine::SceneObject::Create("Second")->AddComponent<MVConnectionSolver>();
    EXPECT_TRUE(MVConnectionSolver::requests().empty());
    EXPECT_TRUE(MVConnectionSolver::solvedRequests().empty());
    EXPECT_NE(MVConnectionSolver::GetNodeRelay(a.Socket("HandL")), nullptr) << "the relay map stays";
}

}  // namespace
}  // namespace morvella::nodegraph_test
