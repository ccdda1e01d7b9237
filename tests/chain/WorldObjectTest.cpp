/*
 * Follows world objects through their life: joining the world and the instance registry at their
 * first frame, announcing themselves as they come into view, filling in their own body and
 * colliders, and leaving the world when destroyed. Most of this happens during a frame, so the
 * tests act, step the harness, and only then read the result. The world and the registry are
 * reached through static instances, which may be null, and the objects have to cope with that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/MVFallingObject.h"
#include "chain/MVWorld.h"
#include "chain/MVWorldObject.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "stage/objects/DefaultInstanceDestroyer.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::SceneObject;

class WorldObjectTest : public ::testing::Test {
protected:
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
};

// Lists names in the set's own order, so the exact comparisons below check order as well as
// content. An entry whose object has died shows as "<gone>", which makes a missed removal fail the
// comparison readably instead of reading a dead object.
std::vector<std::string> Managed(const MVWorld& world) {
    std::vector<std::string> names;
    for (const auto& [id, object] : world.managedObjectSet())
        names.push_back(object ? object->sceneObject()->name() : "<gone>");
    return names;
}

std::vector<std::string> Registered(const DefaultInstanceDestroyer& registry) {
    std::vector<std::string> names;
    for (const auto& object : registry.instances()) names.push_back(object ? object->name() : "<gone>");
    return names;
}

TEST_F(WorldObjectTest, JoinsTheWorldAndTheRegistryAtItsFirstFrameAndLeavesTheWorldWhenDestroyed) {
    const engine::Scene scene = harness.Load("Registration");
    MVWorld* world = MVWorld::Instance();
    // Instance() is typed as the base class. The cast gives null when no registry exists or when
    // it is of another kind.
    auto* registry = dynamic_cast<DefaultInstanceDestroyer*>(BaseInstanceDestroyer::Instance());
    ASSERT_NE(world, nullptr);
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(world->managedObjectSet().empty()) << "registration waits for the first frame";

    harness.Step(1);
    EXPECT_EQ(Managed(*world), (std::vector<std::string>{"Character", "Item"}));
    EXPECT_EQ(Registered(*registry), (std::vector<std::string>{"Character", "Item"}));
    EXPECT_EQ(engine::FindObject("Item")->GetComponent<MVWorldObject>()->ObjectID(), "Item_Apple");

    SceneObject* sleeping = engine::FindObject("Sleeping");
    EXPECT_EQ(sleeping, nullptr) << "inactive objects are not found";
    // The inactive object can only be reached through the scene's roots. Activating it doesn't
    // register it yet; the next frame does.
    for (SceneObject* root : scene.GetRootObjects())
        if (root->name() == "Sleeping") root->SetActive(true);
    harness.Step(1);
    EXPECT_EQ(Managed(*world), (std::vector<std::string>{"Character", "Item", "Sleeping"}))
        << "an object that starts later joins then";

    // Destruction needs the frame to run, so the set is read after the step.
    engine::Destroy(engine::FindObject("Character"));
    harness.Step(1);
    EXPECT_EQ(Managed(*world), (std::vector<std::string>{"Item", "Sleeping"}));
}

// Both the first frame and the destruction have to pass quietly when the two instances are null,
// which the absence of warnings confirms.
TEST_F(WorldObjectTest, StartsWithoutAWorldOrARegistry) {
    harness.Load("Lonely");
    harness.Step(2);
    EXPECT_EQ(MVWorld::Instance(), nullptr);
    EXPECT_EQ(BaseInstanceDestroyer::Instance(), nullptr);
    engine::Destroy(engine::FindObject("Character"));
    harness.Step(1);
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

TEST_F(WorldObjectTest, AWorldDestroyedBeforeItsObjectsIsNotAskedToForgetThem) {
    harness.Load("Registration");
    harness.Step(1);
    // Both are destroyed in the same frame with the world first, so the character goes away when
    // there may be no world left to leave.
    engine::Destroy(engine::FindObject("World"));
    engine::Destroy(engine::FindObject("Character"));
    harness.Step(2);
    EXPECT_EQ(MVWorld::Instance(), nullptr);
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

TEST_F(WorldObjectTest, RaisesUpOrDownAsItComesIntoViewAgainstTheMainCameraCentre) {
    std::vector<std::string> down, up;
    // Listening starts before the load so that no announcement from the first frames is missed.
    const auto downId = MVRuntimeEvents::OnVisibleObjectDown().AddListener(
        [&](MVWorldObject* o) { down.push_back(o->sceneObject()->name()); });
    const auto upId = MVRuntimeEvents::OnVisibleObjectUp().AddListener(
        [&](MVWorldObject* o) { up.push_back(o->sceneObject()->name()); });

    harness.Load("Visible");
    harness.Step(3);
    EXPECT_EQ(down, (std::vector<std::string>{"Below"}));
    EXPECT_EQ(up, (std::vector<std::string>{"Level", "Above"}))
        << "exactly at the centre's height counts as up";

    // Out of view and back: announced again.
    SceneObject* below = engine::FindObject("Below");
    // The step in between matters: the object must spend a frame out of view, or its return
    // wouldn't count as coming into view again. At -1 it is back below the centre, hence a second
    // "down".
    below->transform().set_position({0, -40, 0});
    harness.Step(1);
    below->transform().set_position({0, -1, 0});
    harness.Step(1);
    EXPECT_EQ(down, (std::vector<std::string>{"Below", "Below"}));

    // The events are static and outlive this test, while the listeners hold references to its
    // local vectors. Left in place, a later raise would write to vectors that no longer exist.
    MVRuntimeEvents::OnVisibleObjectDown().RemoveListener(downId);
    MVRuntimeEvents::OnVisibleObjectUp().RemoveListener(upId);
}

TEST_F(WorldObjectTest, FillsBodyAndCollidersFromItsObjectWhereTheFileLeavesThemUnset) {
    harness.Load("Filled");
    SceneObject* plain = engine::FindObject("Plain");
    auto* object = plain->GetComponent<MVWorldObject>();
    EXPECT_EQ(object->rb2d(), plain->GetComponent<engine::Rigidbody>());
    // The object's own collider comes first and the children's follow, so index 1 is the arm's.
    ASSERT_EQ(object->colliders().size(), 3u) << "its own and its children's, inactive ones included";
    EXPECT_EQ(object->colliders()[0].get(), plain->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(object->colliders()[1].get(),
              engine::FindObject("Plain/Arm")->GetComponent<engine::Collider>());

    SceneObject* other = engine::FindObject("Other");
    // Here the file already names another object's body and collider. Filling in only touches
    // unset fields, so nothing from Preset itself is added to the list.
    auto* preset = engine::FindObject("Preset")->GetComponent<MVWorldObject>();
    EXPECT_EQ(preset->rb2d(), other->GetComponent<engine::Rigidbody>()) << "a value in the file stands";
    ASSERT_EQ(preset->colliders().size(), 1u);
    EXPECT_EQ(preset->colliders()[0].get(), other->GetComponent<engine::Collider>());

    // The same filling has to work for an object made from a template, not just for one loaded
    // with a scene.
    auto crateTemplate = engine::Assets::Get<engine::Template>("templates/Crate");
    ASSERT_NE(crateTemplate, nullptr);
    SceneObject* crate = engine::Instantiate(crateTemplate);
    auto* falling = crate->GetComponent<MVFallingObject>();
    EXPECT_EQ(falling->rb2d(), crate->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(falling->colliders().size(), 2u);

    // Cloning a live object copies references that are already filled. They must be redirected to
    // the clone's own parts, or the copy would steer the original's body; the parent check shows
    // the child collider belongs to the clone too.
    SceneObject* copy = engine::Instantiate(crate);
    auto* copied = copy->GetComponent<MVFallingObject>();
    EXPECT_EQ(copied->rb2d(), copy->GetComponent<engine::Rigidbody>()) << "a clone holds its own body";
    ASSERT_EQ(copied->colliders().size(), 2u);
    EXPECT_EQ(copied->colliders()[1]->sceneObject()->transform().parent(), &copy->transform());
}

}  // namespace
}  // namespace morvella
