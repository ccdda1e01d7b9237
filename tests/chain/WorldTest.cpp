/*
 * Tests what the world does with the objects and areas it holds: removing objects outside a
 * camera's view, switching the play and title areas, and passing scene changes to its manager.
 * Some worlds are built in code and others loaded from a file, and the difference matters, because
 * the manager on the same object is filled in only on loading. Removal takes effect at the end of
 * a frame, so its results are read after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/MVSceneManager.h"
#include "chain/MVWorld.h"
#include "chain/MVWorldObject.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace morvella {

namespace {

using engine::SceneObject;
using engine::Vector3;

class WorldTest : public ::testing::Test {
protected:
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
};

TEST_F(WorldTest, RemovesOnlyObjectsOutsideTheViewportAndOnlyAtTheEndOfTheFrame) {
    SceneObject* world = SceneObject::Create("World");
    world->AddComponent<MVWorld>();
    SceneObject* eye = SceneObject::Create("Eye");
    // At z = -10, a viewport depth of 10 puts the objects on the plane z = 0.
    eye->transform().set_position({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();

    struct Row {
        const char* name;
        Vector3 viewport;
        bool stays;
    };
    // The borders 0 and 1 belong to the view, and 0.01 beyond them is already outside. Six rows
    // stay and five go.
    const Row rows[] = {
        {"Centre", {0.5f, 0.5f, 10}, true},     {"Left", {0, 0.5f, 10}, true},
        {"Right", {1, 0.5f, 10}, true},         {"Bottom", {0.5f, 0, 10}, true},
        {"Top", {0.5f, 1, 10}, true},           {"Corner", {1, 1, 10}, true},
        {"FarLeft", {-0.01f, 0.5f, 10}, false}, {"FarRight", {1.01f, 0.5f, 10}, false},
        {"Below", {0.5f, -0.01f, 10}, false},   {"Above", {0.5f, 1.01f, 10}, false},
        {"Away", {3, -2, 10}, false},
    };
    // These references turn false once their object is destroyed, so they can be tested afterwards
    // where a raw pointer couldn't.
    std::vector<engine::Ref<SceneObject>> made;
    for (const Row& row : rows) {
        SceneObject* o = SceneObject::Create(row.name);
        o->transform().set_position(camera->ViewportToWorldPoint(row.viewport));
        if (row.stays) {
            // A border point that came back as slightly more than 1 through rounding would be
            // removed rightly and fail the test for the wrong reason, so the round trip has to be
            // exact.
            const Vector3 back = camera->WorldToViewportPoint(o->transform().position());
            ASSERT_EQ(back.x, row.viewport.x) << row.name << ": the fixture needs exact border points";
            ASSERT_EQ(back.y, row.viewport.y) << row.name;
        }
        o->AddComponent<MVWorldObject>();
        made.emplace_back(o);
    }
    // Objects join the world at their first frame; without this step there would be nothing to
    // remove.
    harness.Step(1);
    MVWorld* mvWorld = MVWorld::Instance();
    ASSERT_EQ(mvWorld->managedObjectSet().size(), std::size(rows));

    bool determined = false;
    // The callback isn't called for this removal, as the last check confirms, and a null camera
    // removes nothing. Neither call may change the set at once.
    mvWorld->RemoveObjectsOutsideCamera(camera, [&](SceneObject*) { determined = true; });
    mvWorld->RemoveObjectsOutsideCamera(nullptr);
    EXPECT_EQ(mvWorld->managedObjectSet().size(), std::size(rows)) << "nothing leaves during the walk";
    for (const auto& o : made) EXPECT_TRUE(o) << "destruction is deferred";

    harness.Step(1);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(static_cast<bool>(made[i]), rows[i].stays) << rows[i].name;
    EXPECT_EQ(mvWorld->managedObjectSet().size(), 6u);
    EXPECT_FALSE(determined);
}

TEST_F(WorldTest, WakesItsPlayAreaAndSwitchesTheAreasByKind) {
    harness.Load("InScene");
    MVWorld* world = MVWorld::Instance();
    ASSERT_NE(world, nullptr);
    SceneObject* play = world->mainObject();
    SceneObject* title = world->titleObject();
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->activeSelf()) << "the inactive play area is switched on when the world wakes";

    // Both areas are switched off first so that each later activation can be told from what was on
    // before.
    world->UnloadScene(MVWorld::SceneOf::Main);
    world->UnloadScene(MVWorld::SceneOf::Title);
    EXPECT_FALSE(play->activeSelf());
    EXPECT_FALSE(title->activeSelf());
    // None stands for neither area, so even a request to activate leaves both off.
    world->SetActiveOfScene(MVWorld::SceneOf::None, true);
    EXPECT_FALSE(play->activeSelf());
    EXPECT_FALSE(title->activeSelf());
    world->LoadScene(MVWorld::SceneOf::Title);
    EXPECT_TRUE(title->activeSelf());
    EXPECT_FALSE(play->activeSelf());
}

TEST_F(WorldTest, ForwardsSceneChangesToTheManagerOnItsOwnObject) {
    harness.Load("InScene");
    MVWorld* world = MVWorld::Instance();
    auto* manager = engine::FindObject("World")->GetComponent<MVSceneManager>();
    ASSERT_EQ(world->sceneManager(), manager) << "filled from its own object when the file leaves it unset";
    ASSERT_EQ(manager->currentSceneName(), "Title");

    world->ChangeScene("Main", false);
    // The world logs this text when it forwards a change. The test without a manager relies on its
    // absence to show that nothing was forwarded.
    EXPECT_TRUE(harness.log().Contains("aqsd"));
    EXPECT_EQ(manager->currentSceneName(), "Main");
}

TEST_F(WorldTest, AWorldWithoutAManagerIgnoresSceneChanges) {
    SceneObject* holder = SceneObject::Create("Holder");
    // The manager sits on the same object and is added first, so only the missing load explains
    // why the world doesn't have it.
    holder->AddComponent<MVSceneManager>();
    auto* world = holder->AddComponent<MVWorld>();
    EXPECT_EQ(world->sceneManager(), nullptr) << "only a loaded file is filled in";
    world->ChangeScene("Title", true);
    EXPECT_FALSE(harness.log().Contains("aqsd"));
}

}  // namespace
}  // namespace morvella
