// The zoom chain (model, broadcaster tree, scaled objects) and the map locator's tiles.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "map/DefaultMapLocator.h"
#include "map/MapCameraController.h"
#include "map/ScaleZoomableObject.h"
#include "map/ZoomLevelBroadcaster.h"
#include "map/ZoomableObjectModel.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

/// Counts its calls; `seen` is the last level.
class CountingZoomable : public BaseZoomableObject {
public:
    int calls = 0;
    // Outside the 0 to 1 range, so an object that was never reached can be told from one sent
    // level 0.
    float seen = -1;
    void SetZoomLevel(float z) override {
        ++calls;
        seen = z;
    }
};

float ScaleOf(engine::SceneObject* o) {
    return o->transform().localScale().x;
}

TEST(MapZoomChain, ATreeOfBroadcastersScalesItsObjectsFromTheCameraStream) {
    Harness harness;
    // Camera controller -> model -> Root [Self, Tower, Inner [Harbour]]: Tower (1, 10)
    // and Harbour (2, 4) scaled, Root listed in its own list.
    auto tree = std::make_shared<engine::Template>(nlohmann::json::parse(R"({
      "name": "Map",
      "components": [{"type": "ZoomableObjectModel", "controller": "./Controller", "broadcaster": "./Root"}],
      "children": [
        {"name": "Controller", "components": [{"type": "Camera"}, {"type": "CameraAdjuster2D", "targetCamera": "."},
          {"type": "MapCameraController", "cameraAdjuster": ".", "initAdjusting": false}]},
        {"name": "Root", "components": [{"type": "ZoomLevelBroadcaster",
                                         "belongedObjects": [".", "./Tower", "./Inner"]}],
         "children": [
           {"name": "Tower", "components": [{"type": "ScaleZoomableObject", "target": "."}]},
           {"name": "Inner", "components": [{"type": "ZoomLevelBroadcaster", "belongedObjects": ["./Harbour"]}],
            "children": [{"name": "Harbour", "components": [{"type": "ScaleZoomableObject", "target": ".",
                                                             "scaleRange": {"min": 4, "max": 2}}]}]}]}
      ]})"));
    // No frame is stepped in this test: the links from controller to model to broadcasters must
    // work once the tree is built, and a level reaches the scales within the call that sets it.
    // Root also lists itself, and would call itself without end if it were not skipped.
    engine::SceneObject* map = engine::Instantiate(tree);
    // Searches the whole tree, as Harbour lies two levels below Root. Names are unique here, so
    // the order of the search does not matter; an unknown name gives null.
    auto child = [map](const char* name) {
        std::vector<engine::Transform*> open{&map->transform()};
        while (!open.empty()) {
            engine::Transform* t = open.back();
            open.pop_back();
            if (t->sceneObject()->name() == name) return t->sceneObject();
            for (engine::Transform* c : t->children()) open.push_back(c);
        }
        return static_cast<engine::SceneObject*>(nullptr);
    };
    auto* controller = child("Controller")->GetComponent<MapCameraController>();
    // Tower's scale is 1 + 9 * s and Harbour's 4 + 2 * s, with s the smoothed level. Level 0.5
    // gives s = 0.5 * 0.5 * (3 - 2 * 0.5) = 0.5, so 5.5 and 5; levels 1.5 and -1 end as 1 and 0.
    struct Case {
        float level;
        float tower;
        float harbour;
    };
    // Smoothstep: 0.5 is the middle; min 4 with width 2 gives 4..6.
    // The controller clamps before it publishes; the broadcaster's own clamp is seen below.
    for (Case c : {Case{0, 1, 4}, Case{1, 10, 6}, Case{1.5f, 10, 6}, Case{-1, 1, 4}, Case{0.5f, 5.5f, 5}}) {
        SCOPED_TRACE(c.level);
        controller->SetCamearZoomLevelImmediate(c.level);
        EXPECT_NEAR(ScaleOf(child("Tower")), c.tower, 1e-4);
        EXPECT_NEAR(ScaleOf(child("Harbour")), c.harbour, 1e-4);
        EXPECT_NEAR(child("Tower")->transform().localScale().z, c.tower, 1e-4) << "all three axes";
    }
    // Sent straight to the broadcaster, past the controller and its clamp. Tower stands at 5.5
    // from the last case, so reaching 10 is a real change.
    child("Root")->GetComponent<ZoomLevelBroadcaster>()->SetZoomLevel(1.5f);
    EXPECT_NEAR(ScaleOf(child("Tower")), 10, 1e-4) << "1.5 scales as 1";
}

TEST(MapZoomChain, TheModelPassesEveryPublishedLevelAndABroadcasterSkipsItself) {
    Harness harness;
    engine::SceneObject* root = engine::SceneObject::Create("Root");
    auto* self = root->AddComponent<ZoomLevelBroadcaster>();
    auto* leaf = engine::SceneObject::Create("Leaf")->AddComponent<CountingZoomable>();
    // The list holds the broadcaster itself and a gap ahead of the leaf, so the leaf is reached
    // only if both are passed over and the loop goes on.
    self->belongedObjects() = {self, nullptr, leaf};
    self->SetZoomLevel(0.3f);
    EXPECT_EQ(leaf->calls, 1) << "no call back into itself, the missing entry skipped";
    EXPECT_FLOAT_EQ(leaf->seen, 0.3f);
}

TEST(MapLocator, TilesByColumnThenRowWithOnePicturePerTile) {
    Harness harness;
    engine::SceneObject* map = engine::SceneObject::Create("City");
    auto* locator = map->AddComponent<DefaultMapLocator>();
    locator->set_grid({3, 2});
    locator->set_gridSize({10, 8});
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    // Added out of order, with one texture between them; the names are what differs, so they
    // decide the sorting.
    for (const char* name : {"e", "b", "d", "a", "c"})
        locator->mappingSprites().push_back(engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100, name));
    locator->SortMappingSprites();
    std::string sorted;
    for (const auto& s : locator->mappingSprites()) sorted += s->name();
    EXPECT_EQ(sorted, "abcde");

    // A second call must replace the tiles of the first. No frame passes before the count, so a
    // removal put off to the end of the frame would show 12.
    locator->Allocate();
    locator->Allocate();
    EXPECT_EQ(map->transform().childCount(), 6) << "the first tiles went at once";
    locator->Locate();
    const char* names[] = {"Tile [00,00]", "Tile [01,00]", "Tile [02,00]",
                           "Tile [00,01]", "Tile [01,01]", "Tile [02,01]"};
    ASSERT_EQ(locator->renderers().size(), 6u);
    // Tiles fill a row before going up to the next: i = 4 is column 1, row 1, so it is "Tile
    // [01,01]" at (10, 8) with picture "e".
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        engine::SpriteRenderer* tile = locator->renderers()[static_cast<size_t>(i)].get();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->sceneObject()->name(), names[i]);
        const engine::Vector3 p = tile->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, 10.0f * static_cast<float>(i % 3));
        EXPECT_FLOAT_EQ(p.y, 8.0f * static_cast<float>(i / 3));
        if (i < 5) {
            ASSERT_NE(tile->sprite(), nullptr);
            EXPECT_EQ(tile->sprite()->name(), std::string(1, static_cast<char>('a' + i)));
        } else {
            EXPECT_EQ(tile->sprite(), nullptr) << "five pictures: the last tile stays empty";
        }
    }

    // No columns means no tiles, whatever the row count, and the six earlier ones must leave the
    // list.
    locator->set_grid({0, 4});
    locator->Allocate();
    EXPECT_TRUE(locator->renderers().empty());
}

}  // namespace
}  // namespace morvella::testing
