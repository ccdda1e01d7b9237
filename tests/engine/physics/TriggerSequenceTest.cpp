// The trigger calls of trigger layers' areas, step by step, over a scripted scene: a row of
// limbs whose joint points overlap each other, sweeping through still gates, a box sweeping the
// other way and a capsule on a falling ball; points switched off, destroyed, moved to another
// layer, teleported and stopped mid-overlap, and a limb destroyed from inside a call. The table
// is the sequence the game's trigger worlds gave when they stepped their carriers through
// Box2D's solver; whatever tracks the overlaps must give it call for call.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Objects.h"

namespace engine::physics_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kLimbs = 3;
constexpr int kPoints = 9;
constexpr int kGates = 12;

// Writes "<step> <own> <call> <other>" into one list for the whole scene.
class Recorder : public Component, public ContactListener {
public:
    // Both pointers lead into the Scene and must be set before the first trigger call, because
    // Note dereferences them unchecked. Reading the step through a pointer gives each line the
    // loop's current number.
    Lines* out = nullptr;
    const int* step = nullptr;
    std::function<void(Collider*)> onEnter;

    void OnTriggerEnter(Collider* other) override {
        // The line is written before onEnter runs, so the call that causes a change stands in the
        // list ahead of its effects.
        Note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider* other) override { Note("stay", other); }
    void OnTriggerExit(Collider* other) override { Note("exit", other); }

private:
    void Note(const char* call, const Collider* other) {
        // A partner that has been destroyed is written as "null", as in "53 gate0 exit null".
        out->push_back(std::to_string(*step) + " " + sceneObject()->name() + " " + call + " " +
                       NameOf(other));
    }
};

// Recorders keep the addresses of calls and step, so a Scene must stay where it is once Listen has
// been used.
struct Scene {
    Lines calls;
    int step = 0;

    Recorder* Listen(SceneObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->out = &calls;
        r->step = &step;
        return r;
    }
};

// Limbs stand 0.3 apart in y and their points have radius 0.25. Neighbours therefore overlap from
// the start (0.3 is less than 0.5), while points two places apart do not (0.6). That gives the
// chain of enter calls in step 0.
SceneObject* Limb(Scene& scene, int i) {
    SceneObject* limb = Make("limb" + std::to_string(i), {-6, 0.3f * static_cast<float>(i)});
    limb->set_layer(kLimbs);
    auto* body = limb->GetComponent<Rigidbody>();
    body->set_gravityScale(0);
    body->set_velocity({4, 0});
    limb->GetComponent<BoxCollider>()->set_size({0.2f, 0.2f});
    SceneObject* point = SceneObject::Create("p" + std::to_string(i), &limb->transform());
    point->transform().set_localPosition({0.1f, 0, 0});
    point->set_layer(kPoints);
    auto* circle = point->AddComponent<CircleCollider>();
    circle->set_isTrigger(true);
    circle->set_radius(0.25f);
    scene.Listen(point);
    return limb;
}

// Relies on the point being the limb's first child, so it must not be called once that point has
// been destroyed.
SceneObject* Point(SceneObject* limb) {
    return limb->transform().GetChild(0)->sceneObject();
}

// Folds the lines into 64 bits in the FNV-1a manner, xor first and then multiply, with unsigned
// overflow wrapping. The added newline marks where a line ends, and the cast makes the result
// independent of whether char is signed. Changing a constant here or the text of a line changes
// the figures the tests expect.
std::uint64_t Hash(const Lines& lines) {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines)
        for (char c : line + "\n") h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

Lines WithoutStays(const Lines& lines) {
    Lines out;
    // The spaces on both sides match the call word alone, as no object name in the scene contains
    // a space.
    for (const std::string& line : lines)
        if (line.find(" stay ") == std::string::npos) out.push_back(line);
    return out;
}

Lines PlayScene(morvella::testing::Harness& harness, bool movingFrame) {
    Physics::set_gravity({0, 0});
    // The limbs and the ball share this layer, so they pass through each other and keep the
    // velocities they are given.
    Physics::IgnoreLayerCollision(kLimbs, kLimbs);
    Physics::SetTriggerLayer(kPoints);
    Physics::SetTriggerLayer(kGates);
    PhysicsWorld::Get().set_movingFrame(movingFrame);
    Scene scene;

    std::vector<SceneObject*> limbs;
    for (int i = 0; i < 8; ++i) limbs.push_back(Limb(scene, i));
    SceneObject* gate0 = Make("gate0", {-2, 1}, Kind::NoBody, true);
    gate0->set_layer(kGates);
    // Reaches from y -0.5 to 2.5, so every row of points meets it. A point's front edge starts at
    // -5.9 + 0.25 = -5.65 and the gate's near side is at -2.2. At speed 4 the 3.45 between them
    // takes about 0.86 seconds, which is step 52 in the table.
    gate0->GetComponent<BoxCollider>()->set_size({0.4f, 3});
    scene.Listen(gate0);
    SceneObject* gate1 = Make<CircleCollider>("gate1", {-1, 0.4f}, Kind::NoBody, true);
    gate1->set_layer(kGates);
    // With a point's 0.25 the reach is 0.85 around y 0.4. The point of limb 4 at y 1.2 is 0.8 away
    // and touches, while that of limb 5 at 1.5 passes by.
    gate1->GetComponent<CircleCollider>()->set_radius(0.6f);
    scene.Listen(gate1);
    SceneObject* wire = Make<EdgeCollider>("wire", {3, 0}, Kind::NoBody, true);
    wire->set_layer(kGates);
    wire->GetComponent<EdgeCollider>()->set_points({{0, -1}, {0, 1.2f}, {0.3f, 2.5f}});
    scene.Listen(wire);
    SceneObject* sweeper = Make("sweeper", {6, 1}, Kind::Kinematic, true);
    sweeper->set_layer(kGates);
    sweeper->GetComponent<BoxCollider>()->set_size({0.3f, 1.2f});
    sweeper->GetComponent<Rigidbody>()->set_velocity({-6, 0});
    scene.Listen(sweeper);
    SceneObject* ball = Make<CapsuleCollider>("ball", {0, 4}, Kind::Dynamic, false);
    ball->set_layer(kLimbs);
    ball->GetComponent<Rigidbody>()->set_gravityScale(0);
    ball->GetComponent<Rigidbody>()->set_velocity({0.5f, -2});
    SceneObject* capsule = SceneObject::Create("capsule", &ball->transform());
    // The trigger sits on a child with a gate layer while the ball keeps the limbs' layer, so the
    // area is carried along by a body on another layer.
    capsule->set_layer(kGates);
    auto* shape = capsule->AddComponent<CapsuleCollider>();
    shape->set_size({0.4f, 1.2f});
    shape->set_isTrigger(true);
    scene.Listen(capsule);

    // A limb's point reaching the first gate takes the last limb away, inside the call.
    Point(limbs[4])->GetComponent<Recorder>()->onEnter = [&](Collider* other) {
        // Point 4 also enters its neighbours in step 0, hence the test of the name. Clearing the
        // entry makes this happen once and lets the later loop over the limbs skip it. The table
        // still has p7 entering gate0 in step 52, and its partners' exits follow in step 53 with
        // "null".
        if (NameOf(other) == "gate0" && limbs[7]) {
            Destroy(limbs[7]);
            limbs[7] = nullptr;
        }
    };

    // Each change is made before the step is run, so the calls it causes carry the number of its
    // case.
    for (scene.step = 0; scene.step < 170; ++scene.step) {
        switch (scene.step) {
            case 30:
                // Switching the object off gives exit calls to its partners only; p2 itself
                // records none.
                Point(limbs[2])->SetActive(false);
                break;
            case 42:
                // Here just the collider is disabled and the object stays active, so both sides of
                // each pair record the exit.
                Point(limbs[5])->GetComponent<CircleCollider>()->set_enabled(false);
                break;
            case 47:
                Point(limbs[2])->SetActive(true);
                break;
            case 52:
                Point(limbs[5])->GetComponent<CircleCollider>()->set_enabled(true);
                break;
            case 56:
                // Lifts the point from y 1.8 to 3.8, clear of gate0's top at 2.5, so its overlaps
                // end in this very step without any travel.
                limbs[6]->transform().set_position(limbs[6]->transform().position() + Vector3{0, 2, 0});
                break;
            case 60:
                // Layer 0 is no trigger layer, so the point leaves the other areas and meets solid
                // shapes instead: the table has p3 entering limb4 and limb2.
                Point(limbs[3])->set_layer(0);
                break;
            case 64:
                // Both sides record exits here. The limb stands still for ten steps while the
                // others move on, so when it returns in step 74 it lies behind them and no longer
                // meets its old neighbours.
                limbs[1]->GetComponent<Rigidbody>()->set_simulated(false);
                break;
            case 70:
                Point(limbs[3])->set_layer(kPoints);
                break;
            case 74:
                limbs[1]->GetComponent<Rigidbody>()->set_simulated(true);
                break;
            case 80:
                // The entry of the destroyed limb is null and must be skipped. The sweeper and the
                // ball keep moving.
                for (SceneObject* limb : limbs)
                    if (limb) limb->GetComponent<Rigidbody>()->set_velocity({0, 0});
                break;
            case 100:
                // The points inside record their exits one step later, in 101, with "null" as the
                // partner.
                Destroy(gate1);
                break;
            case 105:
                Point(limbs[2])->SetActive(false);
                break;
            case 110:
                // Only p4 is left to notice, again a step later. No later case may ask for this
                // limb's point.
                Destroy(Point(limbs[5]));
                break;
            case 120:
                limbs[0]->GetComponent<Rigidbody>()->set_velocity({0, 3});
                break;
            case 135:
                // The radius changes while p0 and p3 overlap this point. The table has no call in
                // step 135, so the touches must survive the new shape.
                Point(limbs[4])->GetComponent<CircleCollider>()->set_radius(0.6f);
                break;
            case 150:
                // Moves the wire across the resting limbs: x 3 - 4.2 = -1.2 at the bottom to -0.8
                // at the top.
                wire->GetComponent<EdgeCollider>()->set_points({{-4.2f, 0}, {-3.8f, 2.4f}});
                break;
            default:
                break;
        }
        harness.Step(1, kStep);
    }
    return scene.calls;
}

}  // namespace

using TriggerSequenceTest = PhysicsTest;

// The enter and exit calls of the scene in the moving frame (as the game steps), in order.
const Lines kChanges = {
    "0 p6 enter p7",
    "0 p7 enter p6",
    "0 p5 enter p6",
    "0 p6 enter p5",
    "0 p4 enter p5",
    "0 p5 enter p4",
    "0 p3 enter p4",
    "0 p4 enter p3",
    "0 p2 enter p3",
    "0 p3 enter p2",
    "0 p1 enter p2",
    "0 p2 enter p1",
    "0 p0 enter p1",
    "0 p1 enter p0",
    "28 wire enter sweeper",
    "28 sweeper enter wire",
    "30 p3 exit p2",
    "30 p1 exit p2",
    "32 wire exit sweeper",
    "32 sweeper exit wire",
    "42 p5 exit p6",
    "42 p6 exit p5",
    "42 p4 exit p5",
    "42 p5 exit p4",
    "47 p1 enter p2",
    "47 p2 enter p1",
    "47 p2 enter p3",
    "47 p3 enter p2",
    "52 p4 enter p5",
    "52 p5 enter p4",
    "52 p5 enter p6",
    "52 p6 enter p5",
    "52 p5 enter gate0",
    "52 gate0 enter p5",
    "52 p0 enter gate0",
    "52 gate0 enter p0",
    "52 p4 enter gate0",
    "52 gate0 enter p4",
    "52 p1 enter gate0",
    "52 gate0 enter p1",
    "52 p2 enter gate0",
    "52 gate0 enter p2",
    "52 p3 enter gate0",
    "52 gate0 enter p3",
    "52 p6 enter gate0",
    "52 gate0 enter p6",
    "52 p7 enter gate0",
    "52 gate0 enter p7",
    "53 gate0 exit null",
    "53 p6 exit null",
    "54 sweeper enter capsule",
    "54 capsule enter sweeper",
    "56 p5 exit p6",
    "56 p6 exit p5",
    "56 p6 exit gate0",
    "56 gate0 exit p6",
    "59 sweeper exit capsule",
    "59 capsule exit sweeper",
    "60 p3 exit gate0",
    "60 gate0 exit p3",
    "60 p2 exit p3",
    "60 p3 exit p2",
    "60 p3 exit p4",
    "60 p4 exit p3",
    "60 p3 enter limb4",
    "60 p3 enter limb2",
    "61 p1 enter gate1",
    "61 gate1 enter p1",
    "62 p2 enter gate1",
    "62 gate1 enter p2",
    "63 p0 enter gate1",
    "63 gate1 enter p0",
    "63 gate1 enter sweeper",
    "63 sweeper enter gate1",
    "64 p1 exit gate1",
    "64 gate1 exit p1",
    "64 p1 exit gate0",
    "64 gate0 exit p1",
    "64 p1 exit p2",
    "64 p2 exit p1",
    "64 p0 exit p1",
    "64 p1 exit p0",
    "66 p5 exit gate0",
    "66 gate0 exit p5",
    "66 p0 exit gate0",
    "66 gate0 exit p0",
    "66 p4 exit gate0",
    "66 gate0 exit p4",
    "66 p2 exit gate0",
    "66 gate0 exit p2",
    "69 p4 enter sweeper",
    "69 sweeper enter p4",
    "69 p5 enter sweeper",
    "69 sweeper enter p5",
    "69 p2 enter sweeper",
    "69 sweeper enter p2",
    "70 p3 exit limb4",
    "70 p3 exit limb2",
    "70 p2 enter p3",
    "70 p3 enter p2",
    "70 p3 enter p4",
    "70 p4 enter p3",
    "70 p3 enter gate1",
    "70 gate1 enter p3",
    "70 p3 enter sweeper",
    "70 sweeper enter p3",
    "70 p4 enter gate1",
    "70 gate1 enter p4",
    "74 p1 enter gate0",
    "74 gate0 enter p1",
    "74 p1 enter gate1",
    "74 gate1 enter p1",
    "74 p1 enter sweeper",
    "74 sweeper enter p1",
    "74 p3 exit sweeper",
    "74 sweeper exit p3",
    "74 p4 exit sweeper",
    "74 sweeper exit p4",
    "74 p5 exit sweeper",
    "74 sweeper exit p5",
    "74 p2 exit sweeper",
    "74 sweeper exit p2",
    "76 p1 exit gate0",
    "76 gate0 exit p1",
    "77 gate0 enter sweeper",
    "77 sweeper enter gate0",
    "78 p1 exit sweeper",
    "78 sweeper exit p1",
    "78 p4 exit gate1",
    "78 gate1 exit p4",
    "78 gate1 exit sweeper",
    "78 sweeper exit gate1",
    "84 gate0 exit sweeper",
    "84 sweeper exit gate0",
    "101 p1 exit null",
    "101 p3 exit null",
    "101 p0 exit null",
    "101 p2 exit null",
    "105 p3 exit p2",
    "111 p4 exit null",
    "128 p0 enter p3",
    "128 p3 enter p0",
    "134 p0 enter p4",
    "134 p4 enter p0",
    "149 p0 exit p3",
    "149 p3 exit p0",
    "150 p4 enter wire",
    "150 wire enter p4",
    "150 p1 enter wire",
    "150 wire enter p1",
    "162 p0 exit p4",
    "162 p4 exit p0",
    "165 p0 enter wire",
    "165 wire enter p0",
};

TEST_F(TriggerSequenceTest, AreasEnterStayAndLeaveCallForCallAsTheyAlwaysHave) {
    const Lines calls = PlayScene(harness, true);
    // Compared before the hash because a mismatch here names the calls that differ, while the hash
    // only tells that something did.
    EXPECT_EQ(WithoutStays(calls), kChanges);
    // The stay calls too, in their order: all of them in one figure.
    EXPECT_EQ(calls.size() - kChanges.size(), 1786u);
    // Covers the stay calls as well, with their step numbers and their order.
    EXPECT_EQ(Hash(calls), 6666580710153505711ull);
}

TEST_F(TriggerSequenceTest, AtRestTheSameSceneCallsAsItAlwaysHas) {
    const Lines calls = PlayScene(harness, false);
    // Both frames must give the same numbers of changes and stays. The hash differs from the one
    // above, so the lines or their order are not the same, and each frame needs its own figure.
    EXPECT_EQ(WithoutStays(calls).size(), kChanges.size());
    EXPECT_EQ(calls.size() - kChanges.size(), 1786u);
    EXPECT_EQ(Hash(calls), 12886757100020096223ull);
}

}  // namespace engine::physics_test
