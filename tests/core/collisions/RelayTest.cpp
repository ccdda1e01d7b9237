/*
 * Drops boxes through a static trigger and onto a static floor to check which bodies the collision
 * relays report, and that their events reach handlers bound in scene data. `Fixture` and `Faller`
 * build the scene, `harness.Step` advances it, and listeners append a line of text for each event.
 * Those lists are compared whole, so a missing, extra or reordered event fails the test. The last
 * test needs no falling body: it compares a trigger box with the rectangle its camera sees.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/collisions/CameraSizeFitCollision.h"
#include "core/collisions/CollisionDetector.h"
#include "core/collisions/GenericsCollisionDetector.h"
#include "core/collisions/GenericsTriggerDetector.h"
#include "core/collisions/TriggerDetector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/BoundValueEvent.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace morvella {
namespace {

using engine::SceneObject;
using morvella::testing::Spy;

// Fixing the template argument to `Spy` gives `AddComponent` a concrete component type, and makes
// these relays pass on only bodies that carry a `Spy`.
class SpyTriggerDetector : public GenericsTriggerDetector<Spy> {};
class SpyCollisionDetector : public GenericsCollisionDetector<Spy> {};

}  // namespace

// A handler of the plain relays' "with self" events, bound in scene data.
class SelfListener : public engine::Component {
public:
    // The rig binds both enter and exit to this handler, so one body passing through leaves two
    // equal lines, each with the relay's own object first and the other body second.
    void OnTriggerWithSelf(engine::SceneObject* self, engine::Collider* other) {
        heard.push_back("trigger " + self->name() + " " + other->sceneObject()->name());
    }
    void OnContactWithSelf(const CollisionDetector::ContactWithSelf& contact) {
        heard.push_back("contact " + contact.self->name() + " " +
                        contact.collision->collider()->sceneObject()->name());
    }
    // Lines in the order the events arrived, which the test compares as it stands.
    std::vector<std::string> heard;
};
// The registrations let scene data refer to the component and its handlers by name, as the rig's
// "type" and "method" entries do below.
MV_REGISTER_COMPONENT(SelfListener);
MV_REGISTER_METHOD(SelfListener, OnTriggerWithSelf);
MV_REGISTER_VALUE_HANDLER(SelfListener, OnContactWithSelf);

namespace {

class RelayTest : public ::testing::Test {
protected:
    morvella::testing::Harness harness;

    /// A static box at `y` carrying relay R; answers the relay.
    template <class R>
    R* Fixture(const char* name, float y, bool trigger) {
        // The box is 4 wide and centred on x = 0, so it spans -2 to 2 and lies under fallers
        // dropped at -1, 0 and 1. The static body keeps it in place while they fall.
        SceneObject* o = SceneObject::Create(name);
        o->transform().set_position({0, y, 0});
        o->AddComponent<engine::Rigidbody>()->set_bodyType(engine::RigidbodyType::Static);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->set_size({4, 0.5f});
        box->set_isTrigger(trigger);
        return o->AddComponent<R>();
    }
    /// A falling box, with a Spy when `withSpy`, tagged `tag`.
    SceneObject* Faller(float x, bool withSpy, const char* tag) {
        // Starting at y = 3 puts the box above both the trigger at 1 and the floor at -1. At 0.3
        // wide, fallers one unit apart do not touch each other.
        SceneObject* o = SceneObject::Create("faller");
        o->set_tag(tag);
        o->transform().set_position({x, 3, 0});
        o->AddComponent<engine::Rigidbody>();
        o->AddComponent<engine::BoxCollider>()->set_size({0.3f, 0.3f});
        // The tag goes into the label, so a recorded event tells which faller caused it.
        if (withSpy) o->AddComponent<Spy>()->label = std::string("spy-") + tag;
        return o;
    }
};

// Only the trigger gets a tag filter; the floor filters by component alone. That is why
// "spy-player" appears in the floor's lines and not in the trigger's.
TEST_F(RelayTest, TypedRelaysHearOnlyBodiesWithTheirTypeAndTag) {
    auto* trigger = Fixture<SpyTriggerDetector>("trigger", 1, true);
    auto* floor = Fixture<SpyCollisionDetector>("floor", -1, false);
    trigger->filterTag = "Player";
    std::vector<std::string> heard;
    trigger->OnEnter().AddListener(
        [&](SceneObject*, Spy* s) { heard.push_back("trigger-enter " + s->label); });
    trigger->OnExit().AddListener([&](SceneObject*, Spy* s) { heard.push_back("trigger-exit " + s->label); });
    floor->OnEnter().AddListener(
        [&](const engine::Collision&, Spy* s) { heard.push_back("floor-enter " + s->label); });

    Faller(-1, true, "Player");
    Faller(0, false, "Player");  // no Spy: ignored
    Faller(1, true, "player");   // wrong case: ignored by the trigger, heard by the floor
    // At 1/60 s a frame this is two seconds, long enough for the fallers to pass the trigger and
    // land, so the trigger's lines come before the floor's.
    harness.Step(120);
    EXPECT_EQ(heard, (std::vector<std::string>{"trigger-enter spy-Player", "trigger-exit spy-Player",
                                               "floor-enter spy-Player", "floor-enter spy-player"}));
}

// The rig repeats the trigger and floor layout in JSON, with targets written as paths from the
// root object, "Rig/Listener". The floor binds only its enter event and so adds a single line,
// against two from the gate.
TEST_F(RelayTest, ThePlainRelaysWithSelfEventsReachHandlersBoundInData) {
    auto description = nlohmann::json::parse(R"({"name": "Rig", "children": [
      {"name": "Listener", "components": [{"type": "SelfListener"}]},
      {"name": "Gate", "position": [0, 1], "components": [
        {"type": "Rigidbody", "_bodyType": 2}, {"type": "BoxCollider", "_size": [4, 0.5], "_isTrigger": true},
        {"type": "TriggerDetector", "onEnterWithSelf": [{"target": "Rig/Listener", "method": "OnTriggerWithSelf"}],
         "onExitWithSelf": [{"target": "Rig/Listener", "method": "OnTriggerWithSelf"}]}]},
      {"name": "Floor", "position": [0, -1], "components": [
        {"type": "Rigidbody", "_bodyType": 2}, {"type": "BoxCollider", "_size": [4, 0.5]},
        {"type": "CollisionDetector",
         "onEnterWithSelf": [{"target": "Rig/Listener", "method": "OnContactWithSelf"}]}]}]})");
    SceneObject* rig = engine::Instantiate(std::make_shared<engine::Template>(description));
    ASSERT_NE(rig, nullptr);
    auto* listener = rig->transform().Find("Listener")->sceneObject()->GetComponent<SelfListener>();
    // This faller has no `Spy` and is still heard, since the plain relays do not ask for a
    // component type.
    Faller(0, false, "Untagged");
    harness.Step(120);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"trigger Gate faller", "trigger Gate faller",
                                                         "contact Floor faller"}));
}

TEST_F(RelayTest, CameraSizedBoxFollowsTheVisibleRectangle) {
    SceneObject* eye = SceneObject::Create("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->set_orthographicSize(5);
    // The orthographic size is half the visible height, so 5 gives a height of 10, and the width
    // follows from the aspect ratio.
    float w = 10 * camera->aspect(), h = 10;
    SceneObject* area = SceneObject::Create("area");
    area->AddComponent<engine::Rigidbody>()->set_bodyType(engine::RigidbodyType::Kinematic);
    auto* box = area->AddComponent<engine::BoxCollider>();
    box->set_isTrigger(true);
    auto* fit = area->AddComponent<CameraSizeFitCollision>();
    fit->targetCamera = camera;
    fit->targetCollider = box;
    harness.Step(1);
    EXPECT_NEAR(box->size().x, w, 1e-4);
    EXPECT_NEAR(box->size().y, h, 1e-4);
    EXPECT_NEAR(box->offset().x, 0, 1e-5);
    // Doubling the right side moves that edge from w/2 to w while the left stays at -w/2. The
    // width becomes 1.5w and the centre (w - w/2) / 2 = w/4, which the box must take up as its
    // offset.
    fit->multiplier.right = 2;
    harness.Step(1);
    EXPECT_NEAR(box->size().x, w * 1.5f, 1e-4) << "twice as far to the right";
    EXPECT_NEAR(box->offset().x, w / 4, 1e-4);
}

}  // namespace
}  // namespace morvella
